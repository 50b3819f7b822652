/*
 * Checks resolve_web_folders in three environments: absolute XDG folders, neither variable set,
 * and a relative data home with an empty cache home. Each case expects exact folders, and the web
 * view's lasting folder must be neither the folder resolve_data_dir gives nor inside it. ScopedEnv
 * sets the variables and puts back their earlier values.
 */
#include "shell/web_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "lib/app_handle.h"

namespace velmora {
namespace {

// Sets or clears one variable for the life of the object.
class ScopedEnv {
 public:
  // Keeps the earlier value before changing it; a null value unsets the variable, which the cases
  // with nullptr rely on.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(WebFolders, NeverInsideTheDataFolder) {
  struct Case {
    const char* data_home;
    const char* cache_home;
    const char* data;
    const char* cache;
  } cases[] = {
      {"/x/data", "/x/cache", "/x/data/com.velmora.app-webview", "/x/cache/com.velmora.app/webview"},
      {nullptr, nullptr, "/home/u/.local/share/com.velmora.app-webview",
       "/home/u/.cache/com.velmora.app/webview"},
      {"relative", "", "/home/u/.local/share/com.velmora.app-webview",
       "/home/u/.cache/com.velmora.app/webview"},
  };
  // Set once, outside the loop, so the fallback cases resolve under /home/u.
  ScopedEnv home("HOME", "/home/u");
  for (const Case& c : cases) {
    ScopedEnv d("XDG_DATA_HOME", c.data_home);
    ScopedEnv k("XDG_CACHE_HOME", c.cache_home);
    auto folders = resolve_web_folders();
    ASSERT_TRUE(folders.has_value());
    EXPECT_EQ(folders->data, c.data);
    EXPECT_EQ(folders->cache, c.cache);
    // Resolved inside the loop, under the same variables as the web folders.
    auto data_dir = resolve_data_dir();
    ASSERT_TRUE(data_dir.has_value());
    // Not the data folder, and not under it.
    auto rel = folders->data.lexically_relative(*data_dir);
    // lexically_relative gives an empty path when no relative path exists, and a path beginning
    // with ".." when the folder lies outside; were the data folder
    // /home/u/.local/share/com.velmora.app, the sibling would give ../com.velmora.app-webview.
    EXPECT_TRUE(rel.empty() || *rel.begin() == "..") << folders->data;
  }
}

}  // namespace
}  // namespace velmora
