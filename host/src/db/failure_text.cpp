#include "db/failure_text.h"

#include <sqlite3.h>

namespace velmora {

std::string database_failure_text(int code, std::string_view sqlite_text) {
  switch (code & 0xff) {  // extended codes carry the primary one in their low byte
    case SQLITE_FULL:
      return "Le disque est plein : libérez de la place, puis réessayez.";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "La base de données est occupée par un autre programme. Réessayez dans un instant.";
    case SQLITE_READONLY:
      return "La base de données est en lecture seule : aucune modification n'est possible.";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "La base de données est endommagée ou n'est pas une base de données.";
    case SQLITE_CANTOPEN:
      return "Le fichier de la base de données ne peut pas être ouvert.";
    case SQLITE_IOERR:
      return "Erreur de lecture ou d'écriture sur le disque.";
    default:
      return std::string(sqlite_text);
  }
}

}  // namespace velmora
