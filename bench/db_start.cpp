// Time of the program's first start on a machine without a data folder: the
// folders, the file, the write-ahead log, the schema, the migrations and the
// seed of the 3,345 medications, as `init_database` does it. Also times a
// second start of the same folder. Prints the medians; exits 1 when the first
// start misses its target.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "db/database.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

constexpr int kRuns = 11;
constexpr double kFirstStartTargetMs = 100.0;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double time_start(const std::filesystem::path& data_dir) {
  const auto begin = std::chrono::steady_clock::now();
  auto db = init_database(AppHandle{data_dir});
  const auto end = std::chrono::steady_clock::now();
  if (!db) {
    std::fprintf(stderr, "start failed: %s\n", db.error().message.c_str());
    std::exit(2);
  }
  sqlite3_close_v2((*db)->conn);
  return std::chrono::duration<double, std::milli>(end - begin).count();
}

int run() {
  std::vector<double> first, second;
  for (int i = 0; i < kRuns; ++i) {
    testing::TempDir tmp;
    const auto data_dir = tmp.path() / "share" / kAppIdentifier;
    first.push_back(time_start(data_dir));
    second.push_back(time_start(data_dir));
  }
  const double first_ms = median(first);
  const bool ok = first_ms < kFirstStartTargetMs;
  std::printf("db start (median of %d)\n", kRuns);
  std::printf("  first start, seed included   %8.2f ms   target < %.0f ms   %s\n", first_ms,
              kFirstStartTargetMs, ok ? "ok" : "MISSED");
  std::printf("  second start                 %8.2f ms\n", median(second));
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace velmora

int main() { return velmora::run(); }
