#include "db/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "db/database.h"
#include "db/statement.h"
#include "lib/clock.h"

namespace velmora {
namespace {

constexpr const char* kVacuumInto = "VACUUM INTO ?1";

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

}  // namespace

Result<std::string> create_backup(sqlite3* conn, const std::filesystem::path& backup_dir,
                                  std::string_view prefix) {
  if (auto r = create_private_folders(backup_dir); !r) return std::unexpected(r.error());

  // The name is claimed by creating the file, so that a failed copy removes
  // only a file this call made and never one that appeared meanwhile.
  std::filesystem::path path;
  for (int counter = 0;; ++counter) {
    path = backup_dir / backup_name(prefix, counter);
    if (entry_exists(path)) continue;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      break;
    }
    if (errno == EEXIST) continue;
    return fail(cannot_back_up(std::generic_category().message(errno)));
  }

  auto vacuum = Statement::prepare(conn, kVacuumInto);
  Result<void> copied = vacuum ? vacuum->bind(1, path.string()).run()
                               : Result<void>(std::unexpected(vacuum.error()));
  if (!copied) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return fail(cannot_back_up(copied.error().message));
  }
  return path.string();
}

}  // namespace velmora
