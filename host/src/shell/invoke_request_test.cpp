/*
 * Starts from one request that passes every check, then changes one field per case and expects a
 * refusal whose reason never holds the key. Two more tests pin that a matching Origin header is
 * accepted, and that the command name is percent-decoded and cut at its query.
 */
#include "shell/invoke_request.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr const char* kKey = "HelloWorldHelloWorld";

// A POST from the main view with the application's referer and the key, but no Origin header,
// which accept_invoke treats as no objection.
InvokeRequest good_request() {
  InvokeRequest r;
  r.method = "POST";
  r.uri = "velmora://localhost/__invoke/get_auth_status";
  r.referer = "velmora://localhost/index.html";
  r.key = kKey;
  r.from_main_view = true;
  return r;
}

TEST(InvokeRequest, AcceptsOnlyTheAppsOwnSignedPost) {
  EXPECT_EQ(accept_invoke(good_request(), kKey), "get_auth_status");

  // Each change is a lambda without captures, so it converts to the plain function pointer; the
  // origin "null" is the one an opaque frame sends, and the slash case shows the origin is
  // compared exactly.
  struct Case {
    const char* what;
    void (*change)(InvokeRequest&);
  } refused[] = {
      {"GET", [](InvokeRequest& r) { r.method = "GET"; }},
      {"other view", [](InvokeRequest& r) { r.from_main_view = false; }},
      {"no referer", [](InvokeRequest& r) { r.referer = nullptr; }},
      {"referer of another host", [](InvokeRequest& r) { r.referer = "velmora://localhostx/"; }},
      {"web referer", [](InvokeRequest& r) { r.referer = "https://localhost/index.html"; }},
      {"data referer", [](InvokeRequest& r) { r.referer = "data:text/html,x"; }},
      {"opaque origin", [](InvokeRequest& r) { r.origin = "null"; }},
      {"other host", [](InvokeRequest& r) { r.origin = "velmora://evil"; }},
      {"web origin", [](InvokeRequest& r) { r.origin = "https://localhost"; }},
      {"origin with slash", [](InvokeRequest& r) { r.origin = "velmora://localhost/"; }},
      {"no key", [](InvokeRequest& r) { r.key = nullptr; }},
      {"empty key", [](InvokeRequest& r) { r.key = ""; }},
      {"wrong key", [](InvokeRequest& r) { r.key = "HelloWorldHelloWorle"; }},
      {"short key", [](InvokeRequest& r) { r.key = "HelloWorld"; }},
      {"other path", [](InvokeRequest& r) { r.uri = "velmora://localhost/index.html"; }},
      {"other host uri", [](InvokeRequest& r) { r.uri = "velmora://evil/__invoke/get_stats"; }},
      {"no name", [](InvokeRequest& r) { r.uri = "velmora://localhost/__invoke/"; }},
  };
  // A fresh good request per case, so each refusal comes from its one change alone.
  for (const Case& c : refused) {
    InvokeRequest r = good_request();
    c.change(r);
    auto result = accept_invoke(r, kKey);
    EXPECT_FALSE(result.has_value()) << c.what;
    if (!result) {
      EXPECT_EQ(result.error().find(kKey), std::string::npos) << c.what;
    }
  }
}

TEST(InvokeRequest, AnOriginHeaderMustBeTheAppsOwn) {
  InvokeRequest r = good_request();
  r.origin = "velmora://localhost";
  // An Origin equal to kOrigin passes; only a different one is refused.
  EXPECT_TRUE(accept_invoke(r, kKey).has_value());
}

TEST(InvokeRequest, CommandNameIsDecodedAndCutAtQuery) {
  InvokeRequest r = good_request();
  // The text from ? on is the query, not part of the name.
  r.uri = "velmora://localhost/__invoke/shell%3Areveal?x=1";
  EXPECT_EQ(accept_invoke(r, kKey), "shell:reveal");
  r.uri = "velmora://localhost/__invoke/get_stats%20";
  // A trailing %20 is decoded into a space and kept, not trimmed.
  EXPECT_EQ(accept_invoke(r, kKey), "get_stats ");
}

}  // namespace
}  // namespace velmora
