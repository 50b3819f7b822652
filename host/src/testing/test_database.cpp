// A database for tests, opened by the same code as the program's own.
#include <cstdio>
#include <cstdlib>

#include "db/database.h"
#include "testing/test_support.h"

namespace velmora::testing {

std::unique_ptr<DbState> open_test_database(const std::filesystem::path& data_dir) {
  auto state = open_database(data_dir);
  if (!state) {
    std::fprintf(stderr, "test database in %s: %s\n", data_dir.c_str(),
                 state.error().message.c_str());
    std::abort();
  }
  return std::move(*state);
}

}  // namespace velmora::testing
