// A stand-in for a full disk that holds even for root: while the object
// lives, the process may not make any regular file larger than `limit` bytes
// (RLIMIT_FSIZE), so writes fail with EFBIG ("File too large") while files
// can still be created, opened, read and renamed.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>

namespace velmora::testing {

class FileWritesFail {
 public:
  explicit FileWritesFail(rlim_t limit = 0) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    saved_signal_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) std::abort();
  }
  ~FileWritesFail() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, saved_signal_);
  }
  FileWritesFail(const FileWritesFail&) = delete;
  FileWritesFail& operator=(const FileWritesFail&) = delete;

 private:
  rlimit saved_{};
  sighandler_t saved_signal_ = SIG_DFL;
};

}  // namespace velmora::testing
