// The print settings kept from one print to the next, and across starts in
// the web view's own folder, as GTK applications keep theirs: the output
// chosen last and its options come back at the next print's dialog, so a
// print is one click on "Imprimer" rather than a printer to pick again each
// time.
//
// The output is a printer, or GTK's file printer with the folder the file
// went to. The file printer's name is translated ("Imprimer dans un fichier"
// on a French desktop), so it is kept as "the file printer", whatever its
// name then, and given back under its name in the language of the next run.
//
// What each document decides is never kept: its paper size and orientation
// (the page setup of print_hook.h), the name of the file it prints to (named
// after it), and which of its pages print. A settings file that cannot be
// read is as if there were none; one that cannot be written keeps the
// settings for this run only.
#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <string>

namespace velmora {

// GTK's file printer's name in this run's language.
const char* gtk_file_printer_name();

class PrintSettingsStore {
 public:
  // Keeps its settings in `file`, read at the first print. `file_printer` is
  // the file printer's name in this run's language.
  PrintSettingsStore(std::filesystem::path file, std::string file_printer);
  PrintSettingsStore(const PrintSettingsStore&) = delete;
  PrintSettingsStore& operator=(const PrintSettingsStore&) = delete;
  ~PrintSettingsStore();

  // A new settings object (the caller's) for the next print's dialog: the
  // ones kept last, or empty ones.
  GtkPrintSettings* for_next_print();

  // The folder the last print to a file went to, or empty when the output
  // kept is a printer (or none).
  std::filesystem::path file_folder();

  // Keeps what the user confirmed a print with; written to the file at once.
  void keep(GtkPrintSettings* confirmed);

 private:
  void read_once();

  std::filesystem::path file_;
  std::string file_printer_;
  bool read_ = false;
  GtkPrintSettings* kept_ = nullptr;
};

}  // namespace velmora
