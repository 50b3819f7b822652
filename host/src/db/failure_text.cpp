#include "db/failure_text.h"

#include <errno.h>
#include <sqlite3.h>

#include "lib/files.h"

namespace velmora {

std::string database_failure_text(int code, std::string_view sqlite_text, int system_error) {
  switch (code & 0xff) {  // extended codes carry the primary one in their low byte
    case SQLITE_FULL:
      return kDiskFullText;
    case SQLITE_BUSY:
      return "La base de données est occupée par un autre programme. Réessayez dans un instant.";
    // A conflict inside the program's own connection, never another program.
    case SQLITE_LOCKED:
      return "La base de données est occupée par une autre opération en cours. Réessayez.";
    case SQLITE_READONLY:
      return "La base de données est en lecture seule : aucune modification n'est possible.";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "La base de données est endommagée ou n'est pas une base de données.";
    case SQLITE_CANTOPEN:
      return "Le fichier de la base de données ne peut pas être ouvert.";
    case SQLITE_IOERR:
      // SQLite reports a full disk met while growing its shared-memory or
      // journal files as an I/O error.
      if (system_error == ENOSPC || system_error == EDQUOT) return kDiskFullText;
      return "Erreur de lecture ou d'écriture sur le disque.";
    default:
      return std::string(sqlite_text);
  }
}

}  // namespace velmora
