// What a save costs now that every commit is synced to the disk before it is
// acknowledged (synchronous=FULL in WAL mode, what the program runs with),
// beside the same save with synchronous=NORMAL, which may lose the last
// saves to a power cut. A save is `create_patient` through the dispatcher:
// one commit, as each of the doctor's saving actions is. The database lies
// in a folder beside the per-user data folder, so that the sync is the one
// of the disk the doctor's data lives on (a temporary folder may be in
// memory). Prints the medians per save; there is no target to miss.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "db/database.h"
#include "db/statement.h"
#include "lib/dispatcher.h"

namespace velmora {
namespace {

constexpr int kSaves = 200;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A fresh folder next to the data folder, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    auto data_dir = resolve_data_dir();
    std::filesystem::path parent = data_dir ? data_dir->parent_path() : std::filesystem::temp_directory_path();
    std::error_code ignored;
    std::filesystem::create_directories(parent, ignored);
    std::string pattern = (parent / "velmora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::exit(2);
    }
    path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The median time of one save, in milliseconds, with `synchronous` set on
// the connection the program opened.
double time_saves(const char* synchronous) {
  BenchFolder folder;
  auto db = open_database(folder.path());
  if (!db) {
    std::fprintf(stderr, "start failed: %s\n", db.error().message.c_str());
    std::exit(2);
  }
  const std::string pragma = std::string("PRAGMA synchronous = ") + synchronous;
  if (auto set = exec_batch((*db)->conn, pragma.c_str()); !set) {
    std::fprintf(stderr, "PRAGMA synchronous: %s\n", set.error().message.c_str());
    std::exit(2);
  }
  CommandContext ctx{db->get(), nullptr};
  std::vector<double> saves;
  for (int i = 0; i < kSaves; ++i) {
    const std::string args = R"({"input":{"firstName":"Amel","lastName":"Trabelsi )" +
                             std::to_string(i) + R"("}})";
    const auto begin = std::chrono::steady_clock::now();
    auto answer = dispatch_command(ctx, "create_patient", args);
    const auto end = std::chrono::steady_clock::now();
    if (!answer || !*answer) {
      std::fprintf(stderr, "create_patient failed: %s\n",
                   answer ? answer->error().c_str() : "unknown command");
      std::exit(2);
    }
    saves.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
  }
  close_database(**db);
  return median(saves);
}

int run() {
  const double full = time_saves("FULL");
  const double normal = time_saves("NORMAL");
  std::printf("db save sync (median of %d saves, create_patient)\n", kSaves);
  std::printf("  synchronous=FULL (the program's)   %8.3f ms per save\n", full);
  std::printf("  synchronous=NORMAL                 %8.3f ms per save\n", normal);
  std::printf("  cost of the sync                   %8.3f ms per save\n", full - normal);
  return 0;
}

}  // namespace
}  // namespace velmora

int main() { return velmora::run(); }
