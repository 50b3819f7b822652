/*
 * Checks the two start-failure helpers against tables of cases. setup_failure_file is given data
 * folders laid out in each way the setup step can find them, each case in a fresh temporary
 * folder, and must name the first entry not in place. start_failure_text must build the secondary
 * text from the step's message, the file and the note that the data was left as it is.
 */
#include "shell/start_failure.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::TempDir;

TEST(StartFailure, NamesTheFirstEntryNotInPlace) {
  struct Case {
    const char* name;
    void (*lay)(const std::filesystem::path& data_dir);
    // Compared with the temporary folder joined to this, so each case is written without knowing
    // where the folder lives.
    const char* expected;  // relative to the temporary folder
  } cases[] = {
      {"no data folder", [](const std::filesystem::path&) {}, "data"},
      {"the data folder is a plain file",
       [](const std::filesystem::path& d) { std::ofstream(d) << "x"; }, "data"},
      {"no backups folder",
       [](const std::filesystem::path& d) { std::filesystem::create_directory(d); }, "data/backups"},
      {"backups is a plain file",
       [](const std::filesystem::path& d) {
         std::filesystem::create_directory(d);
         std::ofstream(d / "backups") << "x";
       },
       "data/backups"},
      {"backups is a link to a disk not plugged in",
       [](const std::filesystem::path& d) {
         std::filesystem::create_directory(d);
         // The link points inside the data folder at a path that does not exist, so it leads
         // nowhere; being a link, the backups folder is passed over and the database file is
         // named.
         std::filesystem::create_symlink(d / "unplugged" / "backups", d / "backups");
       },
       "data/tressolane.db"},
      {"the database a link to a disk not plugged in, no backups folder yet",
       [](const std::filesystem::path& d) {
         std::filesystem::create_directory(d);
         // A dangling database link is named even though the backups folder does not exist yet,
         // because that check comes before the backups one.
         std::filesystem::create_symlink(d / "unplugged" / "tressolane.db", d / "tressolane.db");
       },
       "data/tressolane.db"},
      {"both folders in place",
       [](const std::filesystem::path& d) {
         std::filesystem::create_directories(d / "backups");
       },
       "data/tressolane.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh temporary folder for each case keeps one case's layout from leaking into the next.
    TempDir tmp;
    c.lay(tmp.path() / "data");
    EXPECT_EQ(setup_failure_file(tmp.path() / "data"), tmp.path() / c.expected);
  }
}

TEST(StartFailure, TellsTheStepTheFileAndThatNothingChanged) {
  struct Case {
    // A StartFailure given only two fields keeps data_untouched at its default of true, so only
    // the last case drops the reassurance.
    StartFailure failure;
    const char* secondary;
  } cases[] = {
      {{"Ouverture de la base impossible : file is not a database", "/d/tressolane.db"},
       "Ouverture de la base impossible : file is not a database\n\n"
       "Fichier : /d/tressolane.db\n\n"
       "Vos données ont été laissées telles quelles."},
      {{"Dossier de données introuvable : ni XDG_DATA_HOME ni HOME ne désignent un dossier absolu",
        {}},
       "Dossier de données introuvable : ni XDG_DATA_HOME ni HOME ne désignent un dossier absolu\n\n"
       "Vos données ont été laissées telles quelles."},
      // A name that is not UTF-8 still gives a text GTK can show.
      {{"Not a directory", "/d/caf\xe9/backups"},
       "Not a directory\n\nFichier : /d/caf\xef\xbf\xbd/backups\n\n"
       "Vos données ont été laissées telles quelles."},
      // A start that wrote before it failed does not claim otherwise.
      {{"Migration de la base impossible : disk I/O error", "/d/tressolane.db", false},
       "Migration de la base impossible : disk I/O error\n\nFichier : /d/tressolane.db"},
  };
  for (const Case& c : cases) {
    StartFailureText text = start_failure_text(c.failure);
    EXPECT_EQ(text.primary, "Velmora n'a pas pu démarrer.");
    EXPECT_EQ(text.secondary, c.secondary);
  }
}

}  // namespace
}  // namespace velmora
