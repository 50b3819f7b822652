// The application's shell with a probe: at the first command request the page
// makes, it writes one line to standard output and ends at once. Built twice:
// with the application's page, and with a one-line page that only sends a
// command (the web view's own floor).
#include <unistd.h>

#include <span>

#include "assets/embedded_file.h"
#include "shell/start_application.h"

namespace velmora {
std::span<const EmbeddedFile> embedded_floor_page_files();
}

namespace {

void on_first_request(const std::string&) {
  static const char kLine[] = "first-request\n";
  ssize_t ignored = write(STDOUT_FILENO, kLine, sizeof kLine - 1);
  (void)ignored;
  _exit(0);
}

}  // namespace

int main() {
  velmora::ShellOptions options;
#ifdef VELMORA_FLOOR_PAGE
  options.page_files = velmora::embedded_floor_page_files();
#else
  options.page_files = velmora::embedded_page_files();
#endif
  options.on_command_request = on_first_request;
  velmora::start_application(options);
}
