/*
 * Checks the scheme filter and the click rule that together decide which addresses leave the
 * window for the desktop.
 */
#include "shell/opener.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The table covers upper case, schemes that could open local content or run script, a scheme with
// nothing after it, a longer scheme sharing the prefix, and the empty string.
TEST(Opener, HandsOnOnlyWebMailAndTelephoneLinks) {
  struct Case {
    const char* uri;
    bool external;
  } cases[] = {
      {"https://example.org/", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:cabinet@example.org", true},
      {"tel:+21671000000", true},
      {"file:///etc/passwd", false},
      {"velmora://localhost/index.html", false},
      {"javascript:alert(1)", false},
      {"data:text/html,x", false},
      {"ftp://example.org", false},
      {"https:", false},
      {"httpsx://example.org", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_external_link(c.uri), c.external) << c.uri;
}

TEST(Opener, OnlyNewWindowOrCtrlShiftPrimaryClicksLeave) {
  // The base activation is a primary-button click on a link that opens a new window, which leaves;
  // each case changes one field or the address and checks the result.
  LinkActivation blank;
  blank.link_clicked = true;
  blank.new_window = true;
  blank.mouse_button = 1;
  const char* web = "https://example.org/";
  struct Case {
    const char* what;
    void (*change)(LinkActivation&);
    const char* uri;
    bool external;
  } cases[] = {
      {"target _blank", [](LinkActivation&) {}, web, true},
      {"mail link, _blank", [](LinkActivation&) {}, "mailto:a@example.org", true},
      {"ctrl-click", [](LinkActivation& a) { a.new_window = false; a.ctrl = true; }, web, true},
      {"shift-click", [](LinkActivation& a) { a.new_window = false; a.shift = true; }, web, true},
      {"plain click", [](LinkActivation& a) { a.new_window = false; }, web, false},
      {"middle button", [](LinkActivation& a) { a.mouse_button = 2; }, web, false},
      {"alt held", [](LinkActivation& a) { a.alt = true; }, web, false},
      {"meta held", [](LinkActivation& a) { a.meta = true; }, web, false},
      {"script, not a click", [](LinkActivation& a) { a.link_clicked = false; }, web, false},
      {"file address", [](LinkActivation&) {}, "file:///etc/passwd", false},
      {"own page", [](LinkActivation&) {}, "velmora://localhost/x", false},
  };
  // Each case starts from a fresh copy of the base, so no change carries over to the next case.
  for (const Case& c : cases) {
    LinkActivation a = blank;
    c.change(a);
    EXPECT_EQ(opens_externally(a, c.uri), c.external) << c.what;
  }
}

}  // namespace
}  // namespace velmora
