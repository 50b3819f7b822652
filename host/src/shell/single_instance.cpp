#include "shell/single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "db/database.h"

namespace velmora {
namespace {

constexpr const char* kPresentRequest = "present ";
constexpr const char* kPresentedAnswer = "presented";
constexpr size_t kMaxRequestBytes = 1024;
// A later copy waits this long for the running one's answer.
constexpr timeval kAnswerWait{3, 0};
// The running copy gives a caller this long, all told, to send its line; the
// line is read as it comes, so a caller that trickles it never holds the
// window up, and one that is not done in time is dropped.
constexpr guint kRequestWaitMs = 1000;
// A copy that has just taken the lock binds its socket at once; a later copy
// that comes in between retries this many times, 100 ms apart.
constexpr int kConnectTries = 30;

void (*present_callback)(const std::string&) = nullptr;

std::optional<sockaddr_un> socket_address(const std::filesystem::path& data_dir) {
  const std::string path = (data_dir / kInstanceSocketName).string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

void set_exchange_timeout(int fd, timeval limit) {
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// One line, without its end; nothing when the line does not come whole.
std::optional<std::string> read_line(int fd) {
  std::string line;
  char c;
  while (line.size() < kMaxRequestBytes) {
    ssize_t n = ::recv(fd, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    if (c == '\n') return line;
    line.push_back(c);
  }
  return std::nullopt;
}

// One later copy's connection, from its acceptance until it is answered or
// dropped; read on the main loop as its bytes arrive.
struct LaterCopy {
  int fd = -1;
  std::string line;
  guint reading = 0;
  guint deadline = 0;
};

void end_exchange(LaterCopy* copy) {
  ::close(copy->fd);
  delete copy;
}

gboolean on_request_late(gpointer data) {
  auto* copy = static_cast<LaterCopy*>(data);
  g_source_remove(copy->reading);
  end_exchange(copy);
  return G_SOURCE_REMOVE;
}

gboolean on_request_bytes(gint fd, GIOCondition, gpointer data) {
  auto* copy = static_cast<LaterCopy*>(data);
  char buffer[256];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return G_SOURCE_CONTINUE;
    if (n <= 0) break;  // gone before its line was whole
    copy->line.append(buffer, static_cast<size_t>(n));
    if (const size_t end = copy->line.find('\n'); end != std::string::npos) {
      copy->line.resize(end);
      if (copy->line.starts_with(kPresentRequest)) {
        present_callback(copy->line.substr(std::strlen(kPresentRequest)));
        write_all(fd, std::string(kPresentedAnswer) + "\n");
      }
      break;
    }
    if (copy->line.size() >= kMaxRequestBytes) break;
  }
  g_source_remove(copy->deadline);
  end_exchange(copy);
  return G_SOURCE_REMOVE;
}

gboolean on_later_copy(gint listener, GIOCondition, gpointer) {
  int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return G_SOURCE_CONTINUE;
  auto* copy = new LaterCopy;
  copy->fd = fd;
  copy->reading = g_unix_fd_add(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), on_request_bytes, copy);
  copy->deadline = g_timeout_add(kRequestWaitMs, on_request_late, copy);
  return G_SOURCE_CONTINUE;
}

}  // namespace

Claim claim_data_folder(const std::filesystem::path& data_dir) {
  if (!create_private_folders(data_dir)) return Claim::unguarded;
  const std::filesystem::path lock = data_dir / kInstanceLockName;
  // Never through a link, never waiting on a FIFO's other end. A lock file
  // that only opens for reading (read-only, or on a read-only mount) still
  // takes the lock: flock does not care how the file was opened.
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
  if (fd < 0) fd = ::open(lock.c_str(), O_RDONLY | kFlags);
  struct stat st{};
  if (fd < 0) {
    // A link, or something else in the file's place that cannot be opened.
    if (::lstat(lock.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Claim::not_a_file;
    return Claim::unguarded;
  }
  // A folder or a device opens for reading and takes a lock as well, but
  // says nothing of which copy holds the data: another copy may have found
  // it unusable and run unguarded.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Claim::not_a_file;
  }
  int r;
  do r = ::flock(fd, LOCK_EX | LOCK_NB); while (r != 0 && errno == EINTR);
  if (r == 0) return Claim::sole;  // fd stays open for the life of the process
  const int error = errno;
  ::close(fd);
  return error == EWOULDBLOCK ? Claim::taken : Claim::unguarded;
}

bool serve_later_copies(const std::filesystem::path& data_dir,
                        void (*present)(const std::string& startup_id)) {
  auto address = socket_address(data_dir);
  if (!address) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Left by a copy that ended without removing it; the lock says none serves.
  ::unlink(address->sun_path);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  present_callback = present;
  g_unix_fd_add(fd, G_IO_IN, on_later_copy, nullptr);
  return true;
}

bool ask_running_copy_to_present(const std::filesystem::path& data_dir,
                                 const std::string& startup_id) {
  auto address = socket_address(data_dir);
  if (!address) return false;
  for (int attempt = 0; attempt < kConnectTries; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&*address), sizeof *address) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == ENOENT || error == ECONNREFUSED) continue;  // not serving yet
      return false;
    }
    set_exchange_timeout(fd, kAnswerWait);
    std::string request = kPresentRequest;
    for (char c : startup_id) request.push_back(c == '\n' ? ' ' : c);
    request.push_back('\n');
    bool presented = write_all(fd, request) && read_line(fd) == kPresentedAnswer;
    ::close(fd);
    return presented;
  }
  return false;
}

}  // namespace velmora
