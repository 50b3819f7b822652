#include "auth/auth_file.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "auth/code_text.h"

namespace velmora {
namespace {

constexpr const char* kReadFailed = "Impossible de lire la protection : ";
constexpr const char* kPrepareFailed = "Impossible de préparer le dossier de données : ";
constexpr const char* kWriteFailed = "Impossible d'enregistrer la protection : ";

std::string cause(int error) { return strerror(error); }

// Closes the descriptor when the scope ends.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting the errno of a failed close (0 on success).
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Creates `dir` and its missing parents, private to the user.
int make_folders(const std::filesystem::path& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  if (dir.has_parent_path() && dir.parent_path() != dir) {
    if (const int error = make_folders(dir.parent_path())) return error;
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

// Writes `text` into `path` (created or emptied) and flushes it to disk.
// Returns 0 or the errno of the first failing step.
int write_and_flush(const std::filesystem::path& path, const std::string& text) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (fd.get() < 0) return errno;
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return errno;
  return fd.close();
}

// Makes a rename inside `dir` durable. A failure is not reported: the new
// record is already in place and readable, and reporting it would make a
// command answer a failure for a change that did happen.
void flush_folder(const std::filesystem::path& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

Result<std::filesystem::path> auth_file_path(const AppHandle& app) {
  if (!app.data_dir.empty()) return app.data_dir / "auth.json";
  auto resolved = resolve_data_dir();
  if (!resolved) return fail("Dossier de données introuvable : " + resolved.error());
  return *resolved / "auth.json";
}

Result<std::optional<AuthRecord>> load_auth_record(const AppHandle& app) {
  auto path = auth_file_path(app);
  if (!path) return std::unexpected(path.error());
  Fd fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::optional<AuthRecord>();
    return fail(kReadFailed + cause(errno));
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(kReadFailed + cause(errno));
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  if (!is_valid_utf8(text)) return fail(std::string(kReadFailed) + "stream did not contain valid UTF-8");
  auto record = parse_auth_record(text);
  if (!record) return std::unexpected(record.error());
  return std::optional<AuthRecord>(std::move(*record));
}

Result<void> save_auth_record(const AppHandle& app, const AuthRecord& record) {
  auto path = auth_file_path(app);
  if (!path) return std::unexpected(path.error());
  const std::filesystem::path dir = path->parent_path();
  if (const int error = make_folders(dir)) return fail(kPrepareFailed + cause(error));
  auto text = record.to_json();
  if (!text) return fail(kWriteFailed + text.error());

  std::filesystem::path temporary = *path;
  temporary.replace_extension("json.tmp");
  if (const int error = write_and_flush(temporary, *text)) {
    ::unlink(temporary.c_str());  // may be half written; the old file is untouched
    return fail(kWriteFailed + cause(error));
  }
  // rename() replaces auth.json in one step; deleting it first would leave a
  // moment with no file, which reads as "never configured".
  if (::rename(temporary.c_str(), path->c_str()) == 0) {
    flush_folder(dir);
    return {};
  }
  if (const int error = write_and_flush(*path, *text)) return fail(kWriteFailed + cause(error));
  ::unlink(temporary.c_str());
  flush_folder(dir);
  return {};
}

}  // namespace velmora
