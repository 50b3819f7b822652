/*
 * Checks that PrintSettingsStore gives back the output and options a print was confirmed with,
 * both at the next print and after a restart through its settings file, and drops every document
 * key. Each test makes its own temporary folder, so no store reads another's file, and it releases
 * every settings object it gets from for_next_print, since the caller owns those. The cases also
 * cover a missing, damaged or unwritable file, and a file printer named in another language at the
 * next start.
 */
#include "shell/print_settings_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "testing/test_support.h"

namespace velmora {
namespace {

// Maps an unset key to "(none)" so that absence can be compared as a string in EXPECT_EQ.
std::string value(GtkPrintSettings* settings, const char* key) {
  const char* v = gtk_print_settings_get(settings, key);
  return v ? v : "(none)";
}

constexpr const char* kFrenchFilePrinter = "Imprimer dans un fichier";

// What a user confirms a print of an A5 prescription with: to a file in /tmp.
GtkPrintSettings* confirmed_a5_print() {
  // Sets both kinds of key: the printer, the copy count and the file format belong to the user and
  // must survive keep; the paper, orientation, output URI, page choice and cups-PageSize belong to
  // the document and must not. The caller owns the returned object.
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, kFrenchFilePrinter);
  gtk_print_settings_set_n_copies(settings, 2);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, "file:///tmp/ORD-2026-0001.pdf");
  GtkPaperSize* a5 = gtk_paper_size_new(GTK_PAPER_NAME_A5);
  gtk_print_settings_set_paper_size(settings, a5);
  gtk_paper_size_free(a5);
  gtk_print_settings_set_orientation(settings, GTK_PAGE_ORIENTATION_LANDSCAPE);
  gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
  // Page ranges count from zero, so {1, 1} is the second page alone.
  GtkPageRange second{1, 1};
  gtk_print_settings_set_page_ranges(settings, &second, 1);
  gtk_print_settings_set(settings, "cups-PageSize", "A5");
  return settings;
}

TEST(PrintSettingsStore, ThePrinterComesBackAtTheNextPrintAndTheNextStartNotTheDocumentsChoices) {
  testing::TempDir dir;
  // The webview folder does not exist yet, so this also checks that keep creates the settings
  // file's parent folders.
  const auto file = dir.path() / "webview" / "print-settings.ini";
  GtkPrintSettings* confirmed = confirmed_a5_print();
  {
    PrintSettingsStore store(file, kFrenchFilePrinter);
    // With no file yet, read_once finds nothing and the dialog starts from empty settings.
    GtkPrintSettings* first = store.for_next_print();
    EXPECT_EQ(value(first, GTK_PRINT_SETTINGS_PRINTER), "(none)");
    g_object_unref(first);
    store.keep(confirmed);
    GtkPrintSettings* next = store.for_next_print();
    EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_PRINTER), kFrenchFilePrinter);
    g_object_unref(next);
  }
  g_object_unref(confirmed);

  // A second store on the same file stands for the next start: it holds nothing in memory and must
  // read what keep wrote.
  PrintSettingsStore after_restart(file, kFrenchFilePrinter);
  GtkPrintSettings* next = after_restart.for_next_print();
  EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_PRINTER), kFrenchFilePrinter);
  EXPECT_EQ(gtk_print_settings_get_n_copies(next), 2);
  EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT), "pdf");
  for (const char* key : {GTK_PRINT_SETTINGS_PAPER_FORMAT, GTK_PRINT_SETTINGS_PAPER_WIDTH,
                          GTK_PRINT_SETTINGS_ORIENTATION, GTK_PRINT_SETTINGS_OUTPUT_URI,
                          GTK_PRINT_SETTINGS_PRINT_PAGES, GTK_PRINT_SETTINGS_PAGE_RANGES,
                          "cups-PageSize"}) {
    EXPECT_EQ(value(next, key), "(none)") << key;
  }
  g_object_unref(next);
}

TEST(PrintSettingsStore, AMissingOrDamagedFileKeepsNothing) {
  testing::TempDir dir;
  const auto damaged = dir.path() / "damaged.ini";
  // These bytes do not parse as a key file, so gtk_print_settings_new_from_file fails here just as
  // it does for the missing file.
  std::ofstream(damaged) << "\x01not a key file [[[";
  for (const auto& file : {dir.path() / "none.ini", damaged}) {
    PrintSettingsStore store(file, kFrenchFilePrinter);
    GtkPrintSettings* next = store.for_next_print();
    EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_PRINTER), "(none)") << file;
    EXPECT_EQ(store.file_folder(), std::filesystem::path()) << file;
    g_object_unref(next);
  }
}

TEST(PrintSettingsStore, AFileThatCannotBeWrittenStillKeepsTheSettingsForThisRun) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "a-file") << "x";
  // A regular file stands where the settings folder should be, so create_directories and the write
  // both fail; keep only logs the failure and the settings stay in memory.
  PrintSettingsStore store(dir.path() / "a-file" / "print-settings.ini", kFrenchFilePrinter);
  GtkPrintSettings* confirmed = confirmed_a5_print();
  store.keep(confirmed);
  g_object_unref(confirmed);
  GtkPrintSettings* next = store.for_next_print();
  EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_PRINTER), kFrenchFilePrinter);
  g_object_unref(next);
}

// The output chosen last comes back at the next start: the file printer
// under its name in that start's language (a desktop switched to English
// names it "Print to File"), with the folder its file went to; a printer
// under its own name, and no folder.
TEST(PrintSettingsStore, TheOutputChosenLastComesBackWhateverTheLanguageWithTheFilesFolder) {
  // Each case gives the printer confirmed, its output URI or null, the file printer's name at the
  // next start, and the printer and folder expected back.
  struct Case {
    const char* confirmed_printer;
    const char* output_uri;
    const char* next_file_printer;
    std::string printer;
    std::filesystem::path folder;
  } cases[] = {
      {kFrenchFilePrinter, "file:///home/dr/Ordonnances/ORD-2026-0001.pdf", "Print to File",
       "Print to File", "/home/dr/Ordonnances"},
      {kFrenchFilePrinter, "file:///home/dr/Mes%20documents/CERT-2026-0002.pdf",
       kFrenchFilePrinter, kFrenchFilePrinter, "/home/dr/Mes documents"},
      {kFrenchFilePrinter, nullptr, kFrenchFilePrinter, kFrenchFilePrinter, ""},
      {"Brother-HL-L2350", "file:///home/dr/ORD-2026-0003.pdf", "Print to File",
       "Brother-HL-L2350", ""},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    const auto file = dir.path() / "print-settings.ini";
    {
      // The first store uses the French name, so a confirmed printer of that name is marked as the
      // file printer in the file.
      PrintSettingsStore store(file, kFrenchFilePrinter);
      GtkPrintSettings* confirmed = gtk_print_settings_new();
      gtk_print_settings_set_printer(confirmed, c.confirmed_printer);
      if (c.output_uri) gtk_print_settings_set(confirmed, GTK_PRINT_SETTINGS_OUTPUT_URI, c.output_uri);
      store.keep(confirmed);
      g_object_unref(confirmed);
    }
    // The next start's file printer name decides what comes back: the first case gets the English
    // name, the second keeps the French one, and the last, an ordinary printer, keeps its own name
    // and no folder even though its settings carried a file URI.
    PrintSettingsStore next_start(file, c.next_file_printer);
    GtkPrintSettings* next = next_start.for_next_print();
    EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_PRINTER), c.printer) << c.confirmed_printer;
    // The output URI is a document key and never comes back; only its folder does, through
    // file_folder, decoded from the URI (%20 becomes a space), and it is empty when no URI was
    // confirmed.
    EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_OUTPUT_URI), "(none)") << c.confirmed_printer;
    EXPECT_EQ(next_start.file_folder(), c.folder) << c.confirmed_printer;
    g_object_unref(next);
  }
}

}  // namespace
}  // namespace velmora
