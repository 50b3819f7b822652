/*
 * Runs choose_drawing on a temporary device folder for each case. The variable is first set or
 * cleared as the case says, and the test checks what it holds afterwards.
 */
#include "shell/drawing_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "testing/test_support.h"

namespace velmora {
namespace {

TEST(DrawingChoice, DrawsOnTheMainProcessorOnlyWithoutARenderDevice) {
  struct Case {
    const char* what;
    std::vector<std::string> devices;  // files laid in the device folder
    bool folder;
    const char* given;  // the variable as the environment had it
    const char* chosen;
  };
  // A card alone does not count, only a renderD name does. A value the environment gave survives
  // even without any device.
  const Case cases[] = {
      {"no device folder", {}, false, nullptr, "1"},
      {"an empty folder", {}, true, nullptr, "1"},
      {"only a card, no render node", {"card0"}, true, nullptr, "1"},
      {"a render node", {"card0", "renderD128"}, true, nullptr, nullptr},
      {"the environment said so", {"renderD128"}, true, "0", "0"},
      {"the environment said so, no device", {}, false, "0", "0"},
  };
  for (const Case& c : cases) {
    testing::TempDir tmp;
    const std::filesystem::path dir = tmp.path() / "dri";
    if (c.folder) std::filesystem::create_directory(dir);
    // has_render_device checks only a file's name and its read and write access, so plain files
    // created here are enough.
    for (const std::string& name : c.devices) std::ofstream(dir / name) << "";
    if (c.given) {
      setenv(kCpuDrawingVariable, c.given, 1);
    } else {
      unsetenv(kCpuDrawingVariable);
    }
    choose_drawing(dir);
    const char* chosen = std::getenv(kCpuDrawingVariable);
    // A null chosen means the variable must stay unset.
    if (c.chosen) {
      ASSERT_NE(chosen, nullptr) << c.what;
      EXPECT_STREQ(chosen, c.chosen) << c.what;
    } else {
      EXPECT_EQ(chosen, nullptr) << c.what;
    }
  }
  // Cleared so that later tests in the process start without it.
  unsetenv(kCpuDrawingVariable);
}

}  // namespace
}  // namespace velmora
