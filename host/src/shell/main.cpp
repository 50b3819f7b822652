// The program's entry: everything happens in start_application, which never
// returns.
#include <gdk/gdk.h>
#include <glib.h>

#include "assets/embedded_file.h"
#include "lib/app_handle.h"
#include "shell/automation.h"
#include "shell/inspector_variables.h"
#include "shell/start_application.h"

int main() {
  // First of all, while the process has one thread: nothing may read the
  // environment meanwhile.
  if (!velmora::automation_built_in()) velmora::drop_inspector_variables();
  // The desktop groups the window with its menu entry by the window's class,
  // both parts of it: named after the identifier here, before the display is
  // opened, or GTK takes the executable's name and capitalises the class.
  g_set_prgname(velmora::kAppIdentifier);
  gdk_set_program_class(velmora::kAppIdentifier);
  g_set_application_name("Velmora");
  velmora::ShellOptions options;
  options.page_files = velmora::embedded_page_files();
  velmora::start_application(options);
}
