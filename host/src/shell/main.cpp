// The program's entry: everything happens in start_application, which never
// returns.
#include "assets/embedded_file.h"
#include "shell/start_application.h"

int main() {
  velmora::ShellOptions options;
  options.page_files = velmora::embedded_page_files();
  velmora::start_application(options);
}
