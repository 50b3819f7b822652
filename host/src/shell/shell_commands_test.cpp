/*
 * Runs shell:reveal through run_shell_command on temporary folders and checks that each failure
 * comes back as an error answer in the French text the page shows. Both tests set the shared shell
 * state's data folder and clear it again, because shell_state() is one instance for the whole
 * process.
 */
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

  // Neither path is accepted by reveal_target: one lies outside the data folder and one is missing
  // inside it, so both answers carry the "Impossible d'ouvrir" prefix.
  for (const std::string& path : {outside, (tmp.path() / "data" / "missing").string()}) {
    SCOPED_TRACE(path);
    auto answer = run_shell_command("shell:reveal", R"({"paths":[")" + path + R"("]})");
    // The outer optional says the command name is known; the inner Answer must hold an error.
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->has_value());
    EXPECT_TRUE(answer->error().starts_with("Impossible d'ouvrir le dossier : ")) << answer->error();
  }
  shell_state().app.data_dir.clear();
}

// Without a file manager or any program for folders, the doctor reads where
// the folder is, rather than the desktop's bus error.
TEST(ShellCommands, ARevealThatNoApplicationAnswersGivesTheFolder) {
  testing::TempDir tmp;
  const std::filesystem::path backups = tmp.path() / "data" / "backups";
  std::filesystem::create_directories(backups);
  shell_state().app.data_dir = tmp.path() / "data";
  // No session bus and no registered program, for this process only.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (tmp.path() / "no-bus").string()).c_str(), 1);
  setenv("XDG_DATA_HOME", (tmp.path() / "no-apps").c_str(), 1);
  setenv("XDG_DATA_DIRS", (tmp.path() / "no-apps").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (tmp.path() / "no-config").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (tmp.path() / "no-config").c_str(), 1);
  auto answer = run_shell_command("shell:reveal", R"({"paths":[")" + backups.string() + R"("]})");
  // Cleared before the asserts, so a failing assert cannot leave the data folder set for later
  // tests.
  shell_state().app.data_dir.clear();
  ASSERT_TRUE(answer.has_value());
  ASSERT_FALSE(answer->has_value());
  EXPECT_EQ(answer->error(), "Aucune application n'a pu ouvrir le dossier. Vous le trouverez ici : " +
                                 std::filesystem::canonical(backups).string());
}

}  // namespace
}  // namespace velmora
