// What the doctor reads when the program cannot start.
//
// A failed start step gives its own French text; the start failure adds the
// file or folder at fault, when the step concerns one, and says that the data
// was left as it is when that is so. No GTK here: the dialog that shows it is start_dialog.
#pragma once

#include <filesystem>
#include <string>

namespace velmora {

struct StartFailure {
  std::string message;         // the failed step's own text
  std::filesystem::path file;  // the file or folder at fault; empty when none
  bool data_untouched = true;  // false once the failed start has written data
};

// The entry of `data_dir` that the database setup step failed on: the data
// folder when it is missing, not a folder or not usable by this user; else the
// database file when it is a link that leads nowhere; else the backups folder
// on the same terms as the data folder, unless it is a symbolic link (the
// start leaves one as it is); else the database file. The setup step
// makes them in that order, so the first one not in place is where it stopped.
std::filesystem::path setup_failure_file(const std::filesystem::path& data_dir);

struct StartFailureText {
  std::string primary;    // the dialog's headline
  std::string secondary;  // the step's text, the file and the reassurance
};

// The dialog's two texts for `failure`. The file is written for display
// (names that are not UTF-8 are shown with replacement characters).
StartFailureText start_failure_text(const StartFailure& failure);

}  // namespace velmora
