/*
 * Checks the drop rule on lists of offered types named after the drags they come from. Each row
 * says whether the drag began in the view and whether it is taken.
 */
#include "shell/drop_policy.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace velmora {
namespace {

TEST(DropPolicy, NoFileOrAddressFromOutsideTextStillMoves) {
  // One type that is not text is enough to refuse, even beside text types, and an empty list is
  // refused. Only the row from the view takes an address list.
  struct Case {
    const char* what;
    std::vector<std::string_view> targets;
    bool from_this_view;
    bool taken;
  } cases[] = {
      {"a file from a file manager",
       {"x-special/gnome-icon-list", "text/uri-list", "UTF8_STRING", "COMPOUND_TEXT", "TEXT",
        "STRING", "text/plain;charset=utf-8", "text/plain"},
       false,
       false},
      {"a bare address list", {"text/uri-list"}, false, false},
      {"a link from a browser", {"text/x-moz-url", "_NETSCAPE_URL", "text/uri-list", "text/plain"}, false, false},
      {"a file's contents", {"application/pdf"}, false, false},
      {"an image", {"image/png"}, false, false},
      {"nothing offered", {}, false, false},
      {"a plain text from another program", {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"}, false, true},
      {"a formatted text from another program", {"text/html", "text/plain"}, false, true},
      {"a text moved inside the page", {"text/html", "text/plain", "text/uri-list"}, true, true},
  };
  // The row's name goes with each failure to tell the rows apart.
  for (const Case& c : cases) {
    EXPECT_EQ(accepts_drop(c.targets, c.from_this_view), c.taken) << c.what;
  }
}

}  // namespace
}  // namespace velmora
