/*
 * Checks check_logo against a table of logos, each paired with the refusal expected or none. The
 * size limit is reached through generated base64 and percent-encoded payloads.
 */
#include "profile/logo_check.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// Builds base64 text that decodes to exactly `bytes` bytes: 4 gives "AAAA" plus "AA==", which
// base64_size measures as 6 * 3 / 4 = 4.
std::string base64_of_size(size_t bytes) {
  std::string text((bytes / 3) * 4, 'A');
  if (bytes % 3 == 1) text += "AA==";
  if (bytes % 3 == 2) text += "AAA=";
  return text;
}

TEST(CheckLogo, AcceptsOnlyImagesCarriedInTheProfile) {
  struct Case {
    const char* what;
    std::optional<std::string> logo;
    const char* refusal;  // null when accepted
  };
  // The two percent-encoded size cases differ: 1,500,001 plain characters are too large, while
  // 500,000 escapes make 1,500,000 characters but only 500,000 bytes.
  const Case cases[] = {
      {"no logo", std::nullopt, nullptr},
      {"a PNG", "data:image/png;base64,iVBORw0KGgo=", nullptr},
      {"a JPEG", "data:image/jpeg;base64,/9j/4AAQ", nullptr},
      {"a WebP", "data:image/webp;base64,UklGRg==", nullptr},
      {"an SVG in base64", "data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=", nullptr},
      {"an SVG percent-encoded", "data:image/svg+xml,%3Csvg%3E%3C/svg%3E", nullptr},
      {"the type in capitals", "DATA:IMAGE/PNG;BASE64,iVBORw0KGgo=", nullptr},
      {"a web address", "http://example.com/logo.png", kLogoNotAnImage},
      {"a secure web address", "https://example.com/logo.png", kLogoNotAnImage},
      {"a file address", "file:///etc/passwd", kLogoNotAnImage},
      {"an empty text", "", kLogoNotAnImage},
      {"a GIF", "data:image/gif;base64,R0lGOD==", kLogoNotAnImage},
      {"HTML", "data:text/html;base64,PGI+", kLogoNotAnImage},
      {"a data URL without a comma", "data:image/png;base64", kLogoNotAnImage},
      {"a type that only begins like one", "data:image/pngx;base64,iVBO", kLogoNotAnImage},
      {"base64 that is not", "data:image/png;base64,iVBO\"><script>", kLogoNotAnImage},
      {"exactly 1,500,000 bytes", "data:image/png;base64," + base64_of_size(1'500'000), nullptr},
      {"one byte more", "data:image/png;base64," + base64_of_size(1'500'001), kLogoTooLarge},
      {"50 MB", "data:image/png;base64," + base64_of_size(50'000'000), kLogoTooLarge},
      {"a large SVG as text", "data:image/svg+xml," + std::string(1'500'001, 'a'), kLogoTooLarge},
      {"escapes count as one byte each",
       "data:image/svg+xml," + [] {
         std::string s;
         for (int i = 0; i < 500'000; ++i) s += "%20";
         return s;
       }(),
       nullptr},
  };
  for (const Case& c : cases) {
    auto checked = check_logo(c.logo);
    if (c.refusal) {
      // ASSERT stops the test here, so error() is never read on a logo that was wrongly accepted.
      ASSERT_FALSE(checked.has_value()) << c.what;
      EXPECT_EQ(checked.error().message, c.refusal) << c.what;
    } else {
      // The message calls error(), but Google Test streams it only when the expectation fails,
      // which is exactly when there is an error.
      EXPECT_TRUE(checked.has_value()) << c.what << ": " << checked.error().message;
    }
  }
}

}  // namespace
}  // namespace velmora
