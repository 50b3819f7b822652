// The print settings kept from one print to the next, and across starts in
// the web view's own folder, as GTK applications keep theirs: the printer
// chosen and its options come back at the next print's dialog, so a print is
// one click on "Imprimer" rather than a printer to pick again each time.
//
// What each document decides is never kept: its paper size and orientation
// (the page setup of print_hook.h), the file it prints to (named after it),
// and which of its pages print. A settings file that cannot be read is as if
// there were none; one that cannot be written keeps the settings for this
// run only.
#pragma once

#include <gtk/gtk.h>

#include <filesystem>

namespace velmora {

class PrintSettingsStore {
 public:
  // Keeps its settings in `file`, read at the first print.
  explicit PrintSettingsStore(std::filesystem::path file);
  PrintSettingsStore(const PrintSettingsStore&) = delete;
  PrintSettingsStore& operator=(const PrintSettingsStore&) = delete;
  ~PrintSettingsStore();

  // A new settings object (the caller's) for the next print's dialog: the
  // ones kept last, or empty ones.
  GtkPrintSettings* for_next_print();

  // Keeps what the user confirmed a print with; written to the file at once.
  void keep(GtkPrintSettings* confirmed);

 private:
  std::filesystem::path file_;
  bool read_ = false;
  GtkPrintSettings* kept_ = nullptr;
};

}  // namespace velmora
