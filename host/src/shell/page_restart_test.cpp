/*
 * Feeds each case's end times to a fresh PageRestarts and compares the decisions in order.
 */
#include "shell/page_restart.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

TEST(PageRestarts, ReloadsUnlessThePageEndsAgainSoonAfterItsReload) {
  using std::chrono::seconds;
  // An arbitrary clock origin; each end is given as an offset from it.
  const std::chrono::steady_clock::time_point start{seconds(1000)};
  // The limit is strict: an end 10 s after a reload is not within kSoon and reloads, while 9 s
  // gives up; in the last case, 35 s is only 5 s after the reload at 30 s.
  struct Case {
    const char* name;
    std::vector<seconds> ends;  // after `start`
    std::vector<PageEnd> expected;
  } cases[] = {
      {"a first end", {seconds(0)}, {PageEnd::reload}},
      {"a first end long after the start", {seconds(5000)}, {PageEnd::reload}},
      {"ends far apart", {seconds(0), seconds(60), seconds(600)}, {PageEnd::reload, PageEnd::reload, PageEnd::reload}},
      {"an end right after the reload", {seconds(0), seconds(1)}, {PageEnd::reload, PageEnd::give_up}},
      {"an end just before the limit", {seconds(0), seconds(9)}, {PageEnd::reload, PageEnd::give_up}},
      {"an end at the limit", {seconds(0), seconds(10)}, {PageEnd::reload, PageEnd::reload}},
      {"soon after the latest reload, not the first",
       {seconds(0), seconds(30), seconds(35)},
       {PageEnd::reload, PageEnd::reload, PageEnd::give_up}},
  };
  for (const Case& c : cases) {
    PageRestarts restarts;
    std::vector<PageEnd> got;
    for (seconds end : c.ends) got.push_back(restarts.on_page_ended(start + end));
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace velmora
