/*
 * Table test of startup_id_time over well-formed ids, the last mark winning, and each way the tail
 * can fail to be a nonzero 32-bit decimal.
 */
#include "shell/startup_id.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(StartupId, ReadsTheLaunchersTimeFromTheEndOfTheId) {
  struct Case {
    const char* id;
    std::optional<uint32_t> time;
  } cases[] = {
      {"launcher-1234-host-velmora-0_TIME5000", 5000},
      {"_TIME1", 1},
      {"a_TIME7-b_TIME4294967295", 4294967295u},  // the last mark counts
      {"", std::nullopt},
      {"launcher-1234-host-velmora-0", std::nullopt},
      {"x_TIME", std::nullopt},
      {"x_TIME0", std::nullopt},  // X's "now", not a time
      {"x_TIME4294967296", std::nullopt},
      {"x_TIME-5", std::nullopt},
      {"x_TIME+5", std::nullopt},
      {"x_TIME12ab", std::nullopt},
      {"x_TIME 12", std::nullopt},
      {"x_time12", std::nullopt},
  };
  for (const Case& c : cases) {
    // The id is streamed with any failure so the failing case is named.
    EXPECT_EQ(startup_id_time(c.id), c.time) << c.id;
  }
}

}  // namespace
}  // namespace velmora
