#include "shell/opener.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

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

}  // namespace
}  // namespace velmora
