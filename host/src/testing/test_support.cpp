/*
 * Implements the shared test helpers. TempDir makes a unique folder with mkdtemp and removes it
 * with everything inside. FixedClock turns local calendar fields into a WallTime and installs it
 * through set_test_clock. The call overloads run a command through dispatch_command with either
 * the database or the app handle in the context.
 */
#include "testing/test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "lib/dispatcher.h"

namespace velmora::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern then names the folder made.
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  // Removal errors are ignored, so the destructor never throws.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second,
                       int offset_minutes, uint32_t nanos) {
  // Seconds as if local time were UTC; with the default offset of 60 minutes, 10:30 local becomes
  // 09:30 UTC, and the offset is kept as 3600 seconds.
  const int64_t local = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                        second;
  now_ = WallTime{local - offset_minutes * 60, nanos, offset_minutes * 60};
  set_test_clock(now_);
}

void FixedClock::advance_seconds(int64_t seconds) {
  now_.unix_seconds += seconds;
  set_test_clock(now_);
}

Answer call(DbState& db, const std::string& command, const std::string& args_json) {
  CommandContext ctx{&db, nullptr};
  auto answer = dispatch_command(ctx, command, args_json);
  // No answer means the name matched no command; the test fails, and it gets the text the page
  // would get for an unknown command.
  if (!answer) {
    ADD_FAILURE() << "unknown command " << command;
    return std::unexpected(unknown_command_text(command));
  }
  return *answer;
}

Answer call(const AppHandle& app, const std::string& command, const std::string& args_json) {
  CommandContext ctx{nullptr, &app};
  auto answer = dispatch_command(ctx, command, args_json);
  if (!answer) {
    ADD_FAILURE() << "unknown command " << command;
    return std::unexpected(unknown_command_text(command));
  }
  return *answer;
}

// On rejection the test fails and a null Json is returned, so the caller's assertions still run.
Json call_ok(DbState& db, const std::string& command, const std::string& args_json) {
  Answer answer = call(db, command, args_json);
  if (!answer) {
    ADD_FAILURE() << command << " rejected: " << answer.error();
    return Json();
  }
  return Json::parse(*answer);
}

}  // namespace velmora::testing
