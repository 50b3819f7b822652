/*
 * Drives accept_invoke_message with a good page address and key, then with a table of messages
 * that each break one rule, and checks both reply forms of message_reply. A message is the key, a
 * line break, the name, a line break, then the arguments. Every refusal reason is also checked to
 * hold no text of the key.
 */
#include "shell/invoke_message.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/request_body.h"

namespace velmora {
namespace {

constexpr const char* kKey = "HelloWorldHelloWorld";
constexpr const char* kPage = "velmora://localhost/index.html";

TEST(InvokeMessage, AcceptsOnlyTheKeyedMessagesOfTheAppsOwnPage) {
  // The \\n inside the JSON string is a backslash and an n, not a line break, so only the first
  // two line breaks split the message.
  auto call = accept_invoke_message(std::string(kKey) + "\nlist_patients\n{\"query\":\"a\\nb\"}", kPage, kKey);
  ASSERT_TRUE(call.has_value()) << call.error();
  EXPECT_EQ(call->command, "list_patients");
  EXPECT_EQ(call->args, "{\"query\":\"a\\nb\"}");
  // A line break inside the argument text is the arguments' own.
  call = accept_invoke_message(std::string(kKey) + "\nsave_patient\n{\n}\n", kPage, kKey);
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(call->args, "{\n}\n");

  // "localhostx" fails because the page address must have a slash right after the origin; the last
  // case is one byte over the ceiling.
  struct Case {
    const char* what;
    std::string message;
    const char* page;
  } refused[] = {
      {"no key", "\nget_stats\n{}", kPage},
      {"wrong key", "HelloWorldHelloWorle\nget_stats\n{}", kPage},
      {"short key", "HelloWorld\nget_stats\n{}", kPage},
      {"key with more", std::string(kKey) + "x\nget_stats\n{}", kPage},
      {"no line at all", kKey, kPage},
      {"no argument text", std::string(kKey) + "\nget_stats", kPage},
      {"no name", std::string(kKey) + "\n\n{}", kPage},
      {"page of another host", std::string(kKey) + "\nget_stats\n{}", "velmora://localhostx/index.html"},
      {"web page", std::string(kKey) + "\nget_stats\n{}", "https://localhost/index.html"},
      {"data page", std::string(kKey) + "\nget_stats\n{}", "data:text/html,x"},
      {"no page", std::string(kKey) + "\nget_stats\n{}", ""},
      {"arguments over the ceiling",
       std::string(kKey) + "\nsave_patient\n" + std::string(kMaxArgumentsBytes + 1, ' '), kPage},
  };
  // Each case must fail, and its reason must never echo the key, even when the key given was
  // wrong.
  for (const Case& c : refused) {
    auto result = accept_invoke_message(c.message, c.page, kKey);
    EXPECT_FALSE(result.has_value()) << c.what;
    if (!result) {
      EXPECT_EQ(result.error().find(kKey), std::string::npos) << c.what;
    }
  }
  // Exactly kMaxArgumentsBytes of arguments is still accepted: the ceiling is inclusive.
  EXPECT_TRUE(accept_invoke_message(std::string(kKey) + "\nsave_patient\n" +
                                        std::string(kMaxArgumentsBytes, ' '),
                                    kPage, kKey)
                  .has_value());
}

TEST(InvokeMessage, RepliesWithTheValueOrTheErrorTextBehindItsMark) {
  // A value goes out as its text behind "1"; an error is written as a JSON string behind "0", so
  // its quotes come back escaped.
  EXPECT_EQ(message_reply(std::string("{\"total\":0}")), "1{\"total\":0}");
  EXPECT_EQ(message_reply(std::unexpected(std::string("Patient introuvable \"x\""))),
            "0\"Patient introuvable \\\"x\\\"\"");
}

}  // namespace
}  // namespace velmora
