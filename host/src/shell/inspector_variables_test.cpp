/*
 * Sets both inspector variables and an unrelated neighbour, drops them, and checks that only the
 * neighbour is left, with its value.
 */
#include "shell/inspector_variables.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora {
namespace {

TEST(InspectorVariables, BothInspectorServersAreForgottenOthersKept) {
  setenv("WEBKIT_INSPECTOR_SERVER", "127.0.0.1:19991", 1);
  setenv("WEBKIT_INSPECTOR_HTTP_SERVER", "127.0.0.1:19992", 1);
  setenv("VELMORA_TEST_NEIGHBOUR", "kept", 1);
  drop_inspector_variables();
  EXPECT_EQ(std::getenv("WEBKIT_INSPECTOR_SERVER"), nullptr);
  EXPECT_EQ(std::getenv("WEBKIT_INSPECTOR_HTTP_SERVER"), nullptr);
  // Stops the test here if the neighbour was dropped too, before its value is compared.
  ASSERT_NE(std::getenv("VELMORA_TEST_NEIGHBOUR"), nullptr);
  EXPECT_STREQ(std::getenv("VELMORA_TEST_NEIGHBOUR"), "kept");
  // Removed so it does not linger for later tests in the process.
  unsetenv("VELMORA_TEST_NEIGHBOUR");
}

}  // namespace
}  // namespace velmora
