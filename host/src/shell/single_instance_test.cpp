#include "shell/single_instance.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::TempDir;

TEST(SingleInstance, OneCopyHoldsTheDataFolder) {
  TempDir tmp;
  const auto data_dir = tmp.path() / "data" / "com.velmora.app";
  // flock belongs to the open file, so one process can stand for two copies.
  EXPECT_EQ(claim_data_folder(data_dir), Claim::sole);
  EXPECT_TRUE(std::filesystem::is_directory(data_dir));
  EXPECT_EQ(claim_data_folder(data_dir), Claim::taken);
  EXPECT_EQ(claim_data_folder(data_dir), Claim::taken);

  // Another data folder is another copy's business.
  EXPECT_EQ(claim_data_folder(tmp.path() / "other"), Claim::sole);

  // A folder that cannot be made is left to the database step to report.
  std::ofstream(tmp.path() / "file") << "x";
  EXPECT_EQ(claim_data_folder(tmp.path() / "file" / "com.velmora.app"), Claim::unguarded);
}

std::string presented_with;
int presented_count = 0;
void record_present(const std::string& startup_id) {
  presented_with = startup_id;
  ++presented_count;
}

// Runs `ask` on a thread of its own while the main loop serves, and answers
// what it gave.
bool ask_while_serving(const std::function<bool()>& ask) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  bool answer = false;
  std::thread asker([&] {
    answer = ask();
    g_idle_add([](gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); return G_SOURCE_REMOVE; },
               loop);
  });
  g_main_loop_run(loop);
  asker.join();
  g_main_loop_unref(loop);
  return answer;
}

TEST(SingleInstance, ALaterCopyBringsTheFirstToTheFront) {
  TempDir tmp;
  const auto data_dir = tmp.path();
  // A socket left by a copy that was killed does not stand in the way.
  std::ofstream(data_dir / kInstanceSocketName) << "";
  ASSERT_TRUE(serve_later_copies(data_dir, record_present));

  struct Case {
    std::string startup_id;
    std::string received;
  } cases[] = {
      {"launcher-1234_TIME5678", "launcher-1234_TIME5678"},
      {"", ""},
      {"two\nlines", "two lines"},  // a request is one line
  };
  for (const Case& c : cases) {
    const int before = presented_count;
    EXPECT_TRUE(ask_while_serving([&] { return ask_running_copy_to_present(data_dir, c.startup_id); }));
    EXPECT_EQ(presented_count, before + 1);
    EXPECT_EQ(presented_with, c.received);
  }
}

TEST(SingleInstance, NoAnswerWhereNoCopyServes) {
  TempDir tmp;
  EXPECT_FALSE(ask_running_copy_to_present(tmp.path(), ""));
  // A local socket's path has a small limit: such a folder is never served.
  const auto deep = tmp.path() / std::string(120, 'x');
  EXPECT_FALSE(serve_later_copies(deep, record_present));
  EXPECT_FALSE(ask_running_copy_to_present(deep, ""));
}

}  // namespace
}  // namespace velmora
