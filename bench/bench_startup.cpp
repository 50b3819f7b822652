// Start-up benchmark: wall time from exec to the page's first command request,
// for the application and for the same shell loading a one-line page from the
// same scheme (the web view's floor), median of several runs each, printed
// side by side with their ratio. Exits with status 1 when the ratio is over
// its target.
//
// Runs the probe builds that sit beside this program. Each probe has its own
// data and cache folders, made by a first run that is not counted, so the
// counted runs are ordinary starts (database and caches already there).
// Without a display it runs itself again under xvfb-run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 7;
constexpr int kRunTimeoutMs = 60'000;
constexpr double kTargetRatio = 1.15;

// Seconds from exec to the probe's line, or a negative value on failure.
double run_once(const fs::path& probe, const fs::path& home) {

  int fds[2];
  if (pipe(fds) != 0) return -1;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    execl(probe.c_str(), probe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  double seconds = -1;
  pollfd p{fds[0], POLLIN, 0};
  if (poll(&p, 1, kRunTimeoutMs) > 0) {
    char buf[64];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0 && std::string(buf, size_t(n)).starts_with("first-request")) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  close(fds[0]);
  kill(-pid, SIGKILL);  // the probe's web processes too
  waitpid(pid, nullptr, 0);
  return seconds;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("VELMORA_BENCH_UNDER_XVFB")) {
    setenv("VELMORA_BENCH_UNDER_XVFB", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), argv[0]};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("bench_startup: xvfb-run");
    return 1;
  }
  const fs::path here = fs::canonical("/proc/self/exe").parent_path();
  const fs::path app = here / "velmora_startup_probe";
  const fs::path floor = here / "velmora_startup_floor";

  char tmpl[] = "/tmp/velmora-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("bench_startup: mkdtemp");
    return 1;
  }
  const fs::path home = tmpl;
  const fs::path app_home = home / "app", floor_home = home / "floor";
  for (const fs::path& h : {app_home, floor_home}) {
    fs::create_directories(h / "data");
    fs::create_directories(h / "cache");
  }

  // One discarded run each makes the folders and warms the file cache.
  run_once(app, app_home);
  run_once(floor, floor_home);
  std::vector<double> app_times, floor_times;
  for (int i = 0; i < kRuns; ++i) {
    double a = run_once(app, app_home);
    double f = run_once(floor, floor_home);
    if (a < 0 || f < 0) {
      std::fprintf(stderr, "bench_startup: a probe gave no first request\n");
      fs::remove_all(home);
      return 1;
    }
    app_times.push_back(a);
    floor_times.push_back(f);
  }
  std::error_code ec;
  fs::remove_all(home, ec);
  double a = median(app_times), f = median(floor_times);
  std::printf("startup: exec to first command request, median of %d runs\n", kRuns);
  std::printf("  %-12s %8.3f s\n", "application", a);
  std::printf("  %-12s %8.3f s\n", "floor", f);
  const double ratio = a / f;
  std::printf("  %-12s %8.2f x   (target <= %.2f x)\n", "ratio", ratio, kTargetRatio);
  if (ratio > kTargetRatio) {
    std::printf("  missed the target\n");
    return 1;
  }
  return 0;
}
