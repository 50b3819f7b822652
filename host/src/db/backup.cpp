#include "db/backup.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "db/database.h"
#include "db/statement.h"
#include "lib/files.h"
#include "lib/clock.h"

namespace velmora {
namespace {

constexpr const char* kVacuumInto = "VACUUM INTO ?1";
// Starts with a dot and has no ".db": neither a backup name nor its pattern.
constexpr std::string_view kUnfinishedPrefix = ".unfinished-copy-";

std::string backup_name(std::string_view prefix, int counter) {
  const CivilTime c = local_civil(wall_now());
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "-%04lld%02d%02d-%02d%02d%02d",
                static_cast<long long>(c.year), c.month, c.day, c.hour, c.minute, c.second);
  std::string name(prefix);
  name += stamp;
  if (counter > 0) {
    name.push_back('-');
    name += std::to_string(counter);
  }
  name += ".db";
  return name;
}

bool entry_exists(const std::filesystem::path& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string cannot_back_up(const std::string& text) { return "Sauvegarde impossible : " + text; }

// The copy's own file could not be written: named, with the reason.
std::string cannot_write(const std::filesystem::path& file, const std::string& why) {
  return cannot_back_up("le fichier " + file.string() + " n'a pas pu être écrit : " + why);
}

// Why VACUUM INTO failed. A failure of the file layer is one of the copy's
// file (the database itself is only read), and SQLite may word it after the
// database ("lecture seule" when the copy could not be opened for writing):
// it is told by the system's reason instead.
std::string copy_failure_text(sqlite3* conn, const CommandError& error,
                              const std::filesystem::path& backup) {
  switch (sqlite3_extended_errcode(conn) & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PERM:
      if (const int system_error = sqlite3_system_errno(conn)) {
        return cannot_write(backup, system_text(system_error));
      }
      return cannot_write(backup, error.message);
    default:
      return cannot_back_up(error.message);
  }
}

// fsync of a file or folder; 0 or the errno.
int flush(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  const int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

// The temporary file and whatever SQLite put beside it.
void remove_copy(const std::filesystem::path& temporary) {
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  for (const char* companion : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path extra = temporary;
    extra += companion;
    std::filesystem::remove(extra, ignored);
  }
}

// Gives the finished copy at `temporary` the first free backup name, without
// ever replacing an entry that appeared meanwhile. `first` was chosen before
// the copy; later tries read the clock afresh.
Result<std::filesystem::path> take_backup_name(const std::filesystem::path& temporary,
                                               const std::filesystem::path& backup_dir,
                                               std::string_view prefix, std::string first) {
  for (int counter = 0;; ++counter) {
    const std::filesystem::path path =
        backup_dir / (counter == 0 ? std::move(first) : backup_name(prefix, counter));
    if (entry_exists(path)) continue;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
      return path;
    }
    if (errno == EEXIST) continue;
    // A file system that can't refuse to replace: the name was free a moment
    // ago, and this program is the only writer of the folder.
    if (errno == EINVAL && ::rename(temporary.c_str(), path.c_str()) == 0) return path;
    return fail(cannot_write(path, system_text(errno)));
  }
}

}  // namespace

std::optional<std::string> backup_folder_problem(const std::filesystem::path& backup_dir) {
  struct stat st{};
  if (::lstat(backup_dir.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  std::error_code ignored;
  const std::string folder = "Le dossier des sauvegardes " + backup_dir.string();
  const std::string target = std::filesystem::read_symlink(backup_dir, ignored).string();
  if (::stat(backup_dir.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      return folder + " est introuvable : il mène à " + target +
             ", qui n'existe pas. Le disque qui le contient est-il branché ?";
    }
    return folder + " est inaccessible : " + system_text(errno) + ".";
  }
  if (!S_ISDIR(st.st_mode)) {
    return folder + " n'est pas un dossier : il mène à " + target + ", qui n'en est pas un.";
  }
  return std::nullopt;
}

Result<std::string> create_backup(sqlite3* conn, const std::filesystem::path& backup_dir,
                                  std::string_view prefix) {
  if (auto problem = backup_folder_problem(backup_dir)) return fail(std::move(*problem));
  if (auto r = create_private_folders(backup_dir); !r) return std::unexpected(r.error());
  std::string first_name = backup_name(prefix, 0);  // the time the copy was asked for
  const std::filesystem::path named = backup_dir / first_name;  // what a failure names

  // VACUUM INTO accepts an empty file, so the temporary name is made unique by
  // creating it.
  std::string temporary = (backup_dir / kUnfinishedPrefix).string() + "XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fail(cannot_write(named, system_text(errno)));
  ::close(fd);

  auto vacuum = Statement::prepare(conn, kVacuumInto);
  Result<void> copied = vacuum ? vacuum->bind(1, temporary).run()
                               : Result<void>(std::unexpected(vacuum.error()));
  if (!copied) {
    std::string text = copy_failure_text(conn, copied.error(), named);
    remove_copy(temporary);
    return fail(std::move(text));
  }
  if (const int error = flush(temporary, O_RDONLY)) {
    remove_copy(temporary);
    return fail(cannot_write(named, system_text(error)));
  }
  auto path = take_backup_name(temporary, backup_dir, prefix, std::move(first_name));
  if (!path) {
    remove_copy(temporary);
    return std::unexpected(path.error());
  }
  // The rename is made durable too; should that fail, the copy is whole and
  // in place all the same, so it is not reported.
  flush(backup_dir, O_RDONLY | O_DIRECTORY);
  remove_copy(temporary);  // SQLite's companions of the temporary name, if any
  return path->string();
}

void remove_unfinished_backups(const std::filesystem::path& backup_dir) {
  remove_entries_with_prefix(backup_dir, kUnfinishedPrefix);
}

}  // namespace velmora
