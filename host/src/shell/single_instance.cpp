#include "shell/single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <sys/file.h>
#include <sys/socket.h>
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
// How long either side waits on the other before giving up on the exchange.
// A later copy waits this long for the running one's answer; the running one
// gives a caller only a moment to send its line, since it reads it on the
// window's main loop.
constexpr timeval kAnswerWait{3, 0};
constexpr timeval kRequestWait{0, 200 * 1000};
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

gboolean on_later_copy(gint listener, GIOCondition, gpointer) {
  int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return G_SOURCE_CONTINUE;
  // The accepted socket blocks, for a short while at most: the request is one
  // short line sent at once.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  set_exchange_timeout(fd, kRequestWait);
  if (auto line = read_line(fd); line && line->starts_with(kPresentRequest)) {
    present_callback(line->substr(std::strlen(kPresentRequest)));
    write_all(fd, std::string(kPresentedAnswer) + "\n");
  }
  ::close(fd);
  return G_SOURCE_CONTINUE;
}

}  // namespace

Claim claim_data_folder(const std::filesystem::path& data_dir) {
  if (!create_private_folders(data_dir)) return Claim::unguarded;
  const std::filesystem::path lock = data_dir / kInstanceLockName;
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Claim::unguarded;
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
