#include "auth/auth_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <expected>
#include <string>

#include "lib/files.h"
#include "lib/utf8_decode.h"

namespace velmora {
namespace {

constexpr const char* kReadFailed = "Impossible de lire la protection : ";
constexpr const char* kPrepareFailed = "Impossible de préparer le dossier de données : ";
constexpr const char* kWriteFailed = "Impossible d'enregistrer la protection : ";
constexpr const char* kNotUtf8 = "le fichier n'est pas un texte UTF-8 valide";
constexpr const char* kDanglingLink = "le lien symbolique ne mène à aucun fichier";
constexpr const char* kNotAFile = "ce n'est pas un fichier ordinaire";
constexpr const char* kTooLarge = "le fichier dépasse 64 Kio";
// The record is a few hundred bytes; anything near this is not one.
constexpr size_t kMaxRecordBytes = 64 * 1024;
constexpr const char* kTemporarySuffix = ".tmp-";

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

// Writes `text` into a new file beside `path`, named after it with
// ".tmp-XXXXXX", flushes it and gives its name; errno of the first failing
// step otherwise, with nothing left behind. Each write has a name of its own,
// so two writers never share, truncate or rename each other's file.
std::expected<std::filesystem::path, int> write_temporary(const std::filesystem::path& path,
                                                          const std::string& text) {
  std::string name = path.string() + kTemporarySuffix + "XXXXXX";
  Fd fd(::mkostemp(name.data(), O_CLOEXEC));  // mode 0600
  if (fd.get() < 0) return std::unexpected(errno);
  int error = 0;
  size_t written = 0;
  while (error == 0 && written < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
    if (n >= 0) {
      written += static_cast<size_t>(n);
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  if (const int closed = fd.close(); error == 0) error = closed;
  if (error != 0) {
    ::unlink(name.c_str());
    return std::unexpected(error);
  }
  return std::filesystem::path(name);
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

namespace {

// The record in `path`; its failures are worded without the file.
Result<std::optional<AuthRecord>> read_record(const std::filesystem::path& file) {
  // Without O_NONBLOCK, a FIFO in its place would stop every command in open().
  Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    struct stat st;
    if (error != ENOENT) return fail(kReadFailed + system_text(error));
    // Only a name that is not there at all means "never configured"; a link
    // whose target is gone is a record that can't be read.
    if (::lstat(file.c_str(), &st) == 0) return fail(std::string(kReadFailed) + kDanglingLink);
    return std::optional<AuthRecord>();
  }
  // Only a regular file of a record's size is read: a FIFO would block the
  // reading and a device such as /dev/zero would never end it.
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return fail(kReadFailed + system_text(errno));
  if (!S_ISREG(st.st_mode)) return fail(std::string(kReadFailed) + kNotAFile);
  if (st.st_size > static_cast<off_t>(kMaxRecordBytes)) return fail(std::string(kReadFailed) + kTooLarge);
  if (const int flags = ::fcntl(fd.get(), F_GETFL);
      flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return fail(kReadFailed + system_text(errno));
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(kReadFailed + system_text(errno));
    }
    text.append(buffer, static_cast<size_t>(n));
    // The file may be growing while it is read.
    if (text.size() > kMaxRecordBytes) return fail(std::string(kReadFailed) + kTooLarge);
  }
  if (!is_well_formed_utf8(text)) return fail(std::string(kReadFailed) + kNotUtf8);
  auto record = parse_auth_record(text);
  if (!record) return std::unexpected(record.error());
  return std::optional<AuthRecord>(std::move(*record));
}

}  // namespace

Result<std::optional<AuthRecord>> load_auth_record(const AppHandle& app) {
  auto path = auth_file_path(app);
  if (!path) return std::unexpected(path.error());
  auto record = read_record(*path);
  if (record) return record;
  // Whoever looks after the computer has to find the file to mend it.
  std::string text = std::move(record.error().message);
  if (!text.ends_with('.')) text += '.';
  return fail(text + " Fichier : " + path->string());
}

Result<void> prepare_data_folder(const AppHandle& app) {
  auto path = auth_file_path(app);
  if (!path) return std::unexpected(path.error());
  if (const int error = make_folders(path->parent_path())) return fail(kPrepareFailed + system_text(error));
  return {};
}

Result<void> save_auth_record(const AppHandle& app, const AuthRecord& record) {
  auto path = auth_file_path(app);
  if (!path) return std::unexpected(path.error());
  if (auto prepared = prepare_data_folder(app); !prepared) return prepared;
  auto text = record.to_json();
  if (!text) return fail(kWriteFailed + text.error());

  auto temporary = write_temporary(*path, *text);
  if (!temporary) return fail(kWriteFailed + system_text(temporary.error()));  // auth.json untouched
  // rename() replaces auth.json in one step; deleting it first would leave a
  // moment with no file, which reads as "never configured".
  if (::rename(temporary->c_str(), path->c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary->c_str());
    return fail(kWriteFailed + system_text(error));
  }
  flush_folder(path->parent_path());
  return {};
}

void remove_unfinished_auth_writes(const AppHandle& app) {
  auto path = auth_file_path(app);
  if (!path) return;
  remove_entries_with_prefix(path->parent_path(), path->filename().string() + kTemporarySuffix);
}

}  // namespace velmora
