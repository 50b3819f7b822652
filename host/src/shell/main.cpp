// The program's entry: everything happens in start_application, which never
// returns.
#include "assets/embedded_file.h"
#include "shell/automation.h"
#include "shell/drawing_choice.h"
#include "shell/inspector_variables.h"
#include "shell/start_application.h"

int main() {
  // First of all, while the process has one thread: nothing may read the
  // environment meanwhile.
  if (!velmora::automation_built_in()) velmora::drop_inspector_variables();
  velmora::choose_drawing();
  velmora::ShellOptions options;
  options.page_files = velmora::embedded_page_files();
  velmora::start_application(options);
}
