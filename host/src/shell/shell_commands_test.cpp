#include "shell/shell_commands.h"

#include <gtest/gtest.h>

#include "shell/shell_state.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

TEST(ShellCommands, ARevealThatFailsSaysSoInFrench) {
  testing::TempDir tmp;
  shell_state().app.data_dir = tmp.path() / "data";
  std::filesystem::create_directories(shell_state().app.data_dir);
  const std::string outside = (tmp.path() / "elsewhere").string();
  std::filesystem::create_directories(outside);

  for (const std::string& path : {outside, (tmp.path() / "data" / "missing").string()}) {
    SCOPED_TRACE(path);
    auto answer = run_shell_command("shell:reveal", R"({"paths":[")" + path + R"("]})");
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->has_value());
    EXPECT_TRUE(answer->error().starts_with("Impossible d'ouvrir le dossier : ")) << answer->error();
  }
  shell_state().app.data_dir.clear();
}

}  // namespace
}  // namespace velmora
