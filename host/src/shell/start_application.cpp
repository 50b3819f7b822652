#include "shell/start_application.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "auth/auth_file.h"
#include "db/backup.h"
#include "db/database.h"
#include "lib/app_handle.h"
#include "lib/invoke_key.h"
#include "shell/app_context.h"
#include "shell/automation.h"
#include "shell/bridge_script.h"
#include "shell/frame_theme.h"
#include "shell/main_window.h"
#include "shell/command_serving.h"
#include "shell/scheme_handler.h"
#include "shell/single_instance.h"
#include "shell/start_dialog.h"
#include "shell/startup_id.h"

namespace velmora {

namespace {

constexpr size_t kContextStackBytes = 8 * 1024 * 1024;

// Faults of the program itself, before any window can exist.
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

std::expected<AppContext, std::string> build_context() {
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
  return std::move(job.result);
}

// Lines that let the journeys see the start's steps (test build only).
void trace(const std::string& line) {
  if (!automation_built_in()) return;
  std::fprintf(stderr, "velmora: %s\n", line.c_str());
  std::fflush(stderr);
}

// The id a launcher gave this start, for the running copy to present its
// window with (X11 start-up notification; GDK reads it at start).
std::string startup_id() {
  GdkDisplay* display = gdk_display_get_default();
  if (display && GDK_IS_X11_DISPLAY(display)) {
    if (const char* id = gdk_x11_display_get_startup_notification_id(display)) return id;
  }
  return {};
}

void present_front_window(const std::string& startup_id) {
  GtkWidget* front = shell_state().window;
  if (!front) {
    // The start failed: its dialog is the window to show.
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
      if (gtk_widget_get_visible(GTK_WIDGET(w->data))) front = GTK_WIDGET(w->data);
    }
    g_list_free(windows);
  }
  if (!front) return;
  GtkWindow* window = GTK_WINDOW(front);
  // The window comes forward with the time of the launcher's click, so window
  // managers that guard the focus let it through; without one, with the X
  // server's time now (the request came from a start the user just made).
  guint32 time = GDK_CURRENT_TIME;
  if (auto launched = startup_id_time(startup_id)) {
    time = *launched;
  } else if (GdkWindow* shown = gtk_widget_get_window(front); shown && GDK_IS_X11_WINDOW(shown)) {
    time = gdk_x11_get_server_time(shown);
  }
  // Setting the id ends the launcher's notification, but for a launcher's own
  // id GTK does not bring the window forward: the present below does.
  if (!startup_id.empty()) gtk_window_set_startup_id(window, startup_id.c_str());
  gtk_window_present_with_time(window, time);
  trace("brought to the front for a later copy");
}

// Another copy owns the data folder: bring it forward and leave, having
// opened nothing of the folder's.
[[noreturn]] void hand_over_to_running_copy(const std::filesystem::path& data_dir) {
  if (ask_running_copy_to_present(data_dir, startup_id())) {
    trace("another copy runs on this data folder: it was brought to the front");
    std::fflush(nullptr);
    _exit(0);
  }
  show_dialog_and_exit("Velmora est déjà ouvert.",
                       "Une autre fenêtre de Velmora utilise déjà ces données : passez à cette "
                       "fenêtre pour continuer.",
                       1);
}

// The end of the process, by whichever road: the commands stop (the one that
// runs ends), then the connection closes, folding its log into the file, so
// that the file alone holds every saved row; then the process ends.
[[noreturn]] void end_process(int status) {
  static std::atomic<bool> ending = false;
  if (ending.exchange(true)) _exit(status);  // only a broken end comes back here
  stop_serving_commands();
  ShellState& shell = shell_state();
  if (shell.db) {
    if (auto closed = close_database(*shell.db); !closed) {
      std::fprintf(stderr, "velmora: closing the database failed: %s\n",
                   closed.error().message.c_str());
    } else {
      trace("database closed");
    }
  }
  std::fflush(nullptr);
  _exit(status);
}

// SIGTERM (a logout, a shutdown), SIGINT and SIGHUP end the process as
// closing the window does, from the loop.
gboolean on_end_signal(gpointer signal_name) {
  trace(std::string("asked to end by ") + static_cast<const char*>(signal_name));
  gtk_main_quit();
  return G_SOURCE_CONTINUE;
}

// The display went away (the session ended without a signal first). GDK's
// own handler would end the process at once, with the log left unfolded;
// Xlib wants no return from here.
int on_display_lost(Display*) {
  trace("the display went away");
  end_process(1);
}

// Runs once, at the loop's first turn: it was queued before the loop ran, at
// a priority above everything the web view delivers, so the database is in
// place before the first command request.
gboolean run_setup_step(gpointer) {
  ShellState& shell = shell_state();
  trace("setup step: opening the database");
  auto db = init_database(shell.app);
  if (!db) {
    show_start_failure({db.error().message, setup_failure_file(shell.app.data_dir),
                        db.error().data_untouched});
  }
  // When this copy holds the folder's lock, no other can be writing there, so
  // any temporary protection file or unfinished backup is the remains of a
  // killed copy. Without the lock it may be another copy's work in progress.
  if (shell.data_folder_claimed) {
    remove_unfinished_auth_writes(shell.app);
    remove_unfinished_backups((*db)->backup_dir);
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

  auto ctx = build_context();

  // The desktop groups the windows with the menu entry by their class, both
  // parts of it, named after the identifier: the name before GTK starts, the
  // class after, as GTK's start sets it to the name capitalised.
  g_set_prgname(kAppIdentifier);
  g_set_application_name("Velmora");
  if (!gtk_init_check(nullptr, nullptr)) {
    // Nowhere to show anything: the line is all there can be.
    std::fprintf(stderr, "velmora: cannot open the display\n");
    std::fflush(stderr);
    _exit(1);
  }
  gdk_set_program_class(kAppIdentifier);
  keep_frame_light(gdk_screen_get_default());
  if (!ctx) show_start_failure({ctx.error(), {}});

  shell.app = ctx->app;
  shell.context.app = &shell.app;
  shell.context.db = nullptr;

  switch (claim_data_folder(shell.app.data_dir)) {
    case Claim::taken:
      hand_over_to_running_copy(shell.app.data_dir);
    case Claim::sole:
      shell.data_folder_claimed = true;
      if (!serve_later_copies(shell.app.data_dir, present_front_window)) {
        trace("later copies cannot reach this one");
      }
      break;
    case Claim::unguarded:
      break;
    case Claim::not_a_file:
      show_start_failure({"Le fichier de verrouillage des données n'est pas un fichier ordinaire.",
                          shell.app.data_dir / kInstanceLockName});
  }

  if (auto made = create_main_window(*ctx, bridge); !made) {
    show_start_failure({"Ouverture de la fenêtre impossible : " + made.error(), {}});
  }
  g_idle_add_full(G_PRIORITY_HIGH, run_setup_step, nullptr, nullptr);
  g_unix_signal_add(SIGTERM, on_end_signal, const_cast<char*>("SIGTERM"));
  g_unix_signal_add(SIGINT, on_end_signal, const_cast<char*>("SIGINT"));
  g_unix_signal_add(SIGHUP, on_end_signal, const_cast<char*>("SIGHUP"));
  if (GDK_IS_X11_DISPLAY(gdk_display_get_default())) XSetIOErrorHandler(on_display_lost);
  gtk_main();
  end_process(0);
}

}  // namespace velmora
