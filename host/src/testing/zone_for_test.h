// The process's time zone set for the life of one object, and the one it had
// put back after it.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace velmora::testing {

class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    if (const char* tz = std::getenv("TZ")) before_ = tz;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneForTest() {
    if (before_) {
      setenv("TZ", before_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneForTest(const ZoneForTest&) = delete;
  ZoneForTest& operator=(const ZoneForTest&) = delete;

 private:
  std::optional<std::string> before_;
};

}  // namespace velmora::testing
