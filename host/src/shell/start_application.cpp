#include "shell/start_application.h"

#include <gtk/gtk.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/database.h"
#include "lib/invoke_key.h"
#include "shell/app_context.h"
#include "shell/bridge_script.h"
#include "shell/main_window.h"

namespace velmora {

namespace {

constexpr size_t kContextStackBytes = 8 * 1024 * 1024;

[[noreturn]] void die(const char* what, const std::string& why) {
  std::fprintf(stderr, "velmora: %s: %s\n", what, why.c_str());
  std::fflush(stderr);
  std::abort();
}

struct ContextJob {
  std::expected<AppContext, std::string> result = std::unexpected(std::string("not built"));
};

void* build_context_on_thread(void* arg) {
  pthread_setname_np(pthread_self(), "velmora-context");
  static_cast<ContextJob*>(arg)->result = build_app_context();
  return nullptr;
}

AppContext build_context() {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  if (int e = pthread_attr_setstacksize(&attr, kContextStackBytes); e != 0) {
    die("unable to create thread with 8MiB stack", std::strerror(e));
  }
  ContextJob job;
  pthread_t thread;
  if (int e = pthread_create(&thread, &attr, build_context_on_thread, &job); e != 0) {
    die("unable to create thread with 8MiB stack", std::strerror(e));
  }
  pthread_attr_destroy(&attr);
  if (int e = pthread_join(thread, nullptr); e != 0) {
    die("waiting for the context thread failed", std::strerror(e));
  }
  if (!job.result) die("the context thread failed to build the application context", job.result.error());
  return std::move(*job.result);
}

// Runs once, at the loop's first turn: it was queued before the loop ran, at
// a priority above everything the web view delivers, so the database is in
// place before the first command request.
gboolean run_setup_step(gpointer) {
  ShellState& shell = shell_state();
  auto db = init_database(shell.app);
  if (!db) {
    die("setting up the application failed",
        "the setup step failed: " + db.error().message);
  }
  shell.db = std::move(*db);
  shell.context.db = shell.db.get();
  shell.setup_done = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

void start_application(const ShellOptions& options) {
  ShellState& shell = shell_state();
  shell.options = options;

  auto key = draw_invoke_key();
  if (!key) die("running the application failed", "cannot draw the invoke key: " + key.error());
  shell.invoke_key = std::move(*key);
  const std::string bridge = bridge_script(shell.invoke_key);

  AppContext ctx = build_context();
  shell.app = ctx.app;
  shell.context.app = &shell.app;
  shell.context.db = nullptr;

  if (!gtk_init_check(nullptr, nullptr)) {
    die("running the application failed", "cannot open the display");
  }
  if (auto made = create_main_window(ctx, bridge); !made) {
    die("setting up the application failed", made.error());
  }
  g_idle_add_full(G_PRIORITY_HIGH, run_setup_step, nullptr, nullptr);
  gtk_main();

  // The process ends directly: nothing registered is released first.
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace velmora
