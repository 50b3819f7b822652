/*
 * Checks how requests resolve to files on a small table that holds only paths, how request paths
 * are percent-decoded, and the order in which content types are taken from bytes and from
 * extensions. Each table-driven loop streams the failing input into the assertion message.
 */
#include "assets/asset_lookup.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// Lookup needs only the paths; the bytes are never read.
const std::vector<EmbeddedFile> kTable = {
    {"/index.html", {}, 0},
    {"/assets/index-QmEmKw9B.js", {}, 0},
    {"/assets/index-Crk9HT7q.css", {}, 0},
    {"/about.html", {}, 0},
    {"/docs/index.html", {}, 0},
    {"/assets/a b.css", {}, 0},
};

// Covers each step of the lookup chain: exact match, query and fragment cut, decoding, ".html"
// added, folder index, and the fallback to "/index.html" for routes, missing assets, a wrong case
// and a path without its leading slash.
TEST(AssetLookup, AnswersEachPathWithTheRightFile) {
  struct Case {
    const char* request;
    const char* answered;
  } cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/index-QmEmKw9B.js", "/assets/index-QmEmKw9B.js"},
      {"/assets/index-Crk9HT7q.css?v=3", "/assets/index-Crk9HT7q.css"},
      {"/assets/index-Crk9HT7q.css#top", "/assets/index-Crk9HT7q.css"},
      {"/assets/index-Crk9HT7q.css?a#b", "/assets/index-Crk9HT7q.css"},
      {"/assets/a%20b.css", "/assets/a b.css"},
      {"/about", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/patients/42", "/index.html"},
      {"/assets/missing.js", "/index.html"},
      {"/ASSETS/index-QmEmKw9B.js", "/index.html"},  // case matters
      {"/?x=1", "/index.html"},
      {"assets/index-QmEmKw9B.js", "/assets/index-QmEmKw9B.js"},
  };
  for (const Case& c : cases) {
    const EmbeddedFile* f = lookup_asset(kTable, c.request);
    // ASSERT ends the test before the next line would dereference a null.
    ASSERT_NE(f, nullptr) << c.request;
    EXPECT_EQ(f->path, c.answered) << c.request;
  }
}

// Without "/index.html" the last fallback finds nothing, yet an exact path is still served.
TEST(AssetLookup, TableWithoutThePageAnswersNothingForUnknownPaths) {
  std::vector<EmbeddedFile> table = {{"/x.js", {}, 0}};
  EXPECT_EQ(lookup_asset(table, "/nothing"), nullptr);
  EXPECT_NE(lookup_asset(table, "/x.js"), nullptr);
}

TEST(AssetLookup, DecodesPercentEscapesAndKeepsBrokenOnes) {
  EXPECT_EQ(decode_request_path("/a%2Fb"), "/a/b");
  // Each escape decodes to one byte, so the two escapes rebuild the two-byte UTF-8 character.
  EXPECT_EQ(decode_request_path("/caf%C3%A9"), "/café");
  EXPECT_EQ(decode_request_path("/100%"), "/100%");
  EXPECT_EQ(decode_request_path("/%zz"), "/%zz");
  EXPECT_EQ(decode_request_path("/%4"), "/%4");
  EXPECT_EQ(decode_request_path("/a%3Fb?c"), "/a?b");  // the cut comes first
}

TEST(AssetLookup, ContentTypeFromContentThenExtension) {
  struct Case {
    const char* path;
    // A string_view with an explicit length keeps the NUL bytes in the font cases, where a C
    // string would stop.
    std::string_view bytes;
    const char* type;
  } cases[] = {
      {"/assets/index-QmEmKw9B.js", "import{a}from\"x\";", "text/javascript"},
      {"/assets/index-Crk9HT7q.css", "@font-face{}", "text/css"},
      {"/index.html", "<!doctype html><html lang=\"fr\">", "text/html"},
      {"/page", "\n  <!DOCTYPE HTML>", "text/html"},
      {"/assets/inter-latin.woff2", std::string_view("wOF2\0\1\0\0", 8), "font/woff2"},
      {"/assets/font.bin", std::string_view("wOF2\0\1\0\0", 8), "font/woff2"},
      {"/icon.png", "\x89PNG\r\n\x1a\n....", "image/png"},
      {"/wrong.js", "\x89PNG\r\n\x1a\n....", "image/png"},
      {"/logo.SVG", "<svg xmlns=\"\"/>", "image/svg+xml"},
      {"/data", "\x01\x02", "application/octet-stream"},
      {"/v1.2/readme", "plain", "application/octet-stream"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(content_type_for(c.path, c.bytes), c.type) << c.path;
  }
}

}  // namespace
}  // namespace velmora
