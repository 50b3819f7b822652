// Small fixtures shared by the unit tests: a temporary folder, a fixed clock and
// a database opened the way the program opens its own.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "db/db_state.h"
#include "lib/clock.h"
#include "lib/command_row.h"
#include "lib/json.h"

namespace velmora::testing {

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Fixes the program's clock for the life of the object.
class FixedClock {
 public:
  explicit FixedClock(WallTime t) : now_(t) { set_test_clock(t); }
  // Local time given as calendar fields and an offset from UTC in minutes.
  FixedClock(int year, int month, int day, int hour, int minute, int second,
             int offset_minutes = 60, uint32_t nanos = 0);
  ~FixedClock() { set_test_clock(std::nullopt); }
  void set(WallTime t) {
    now_ = t;
    set_test_clock(t);
  }
  void advance_seconds(int64_t seconds);

 private:
  WallTime now_;
};

// The state of a database started as the program starts it, in `data_dir`
// (schema, migrations and the seeded catalogue).
std::unique_ptr<DbState> open_test_database(const std::filesystem::path& data_dir);

// Runs a command through the dispatcher as the page would, with the arguments
// given as JSON text. Aborts the test on an unknown name.
Answer call(DbState& db, const std::string& command, const std::string& args_json = "{}");
Answer call(const AppHandle& app, const std::string& command, const std::string& args_json = "{}");

// The resolved answer parsed, for assertions (fails the test when rejected).
Json call_ok(DbState& db, const std::string& command, const std::string& args_json = "{}");

}  // namespace velmora::testing
