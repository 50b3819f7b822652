#include "shell/print_settings_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "testing/test_support.h"

namespace velmora {
namespace {

std::string value(GtkPrintSettings* settings, const char* key) {
  const char* v = gtk_print_settings_get(settings, key);
  return v ? v : "(none)";
}

// What a user confirms a print of an A5 prescription with.
GtkPrintSettings* confirmed_a5_print() {
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Imprimer dans un fichier");
  gtk_print_settings_set_n_copies(settings, 2);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, "file:///tmp/ORD-2026-0001.pdf");
  GtkPaperSize* a5 = gtk_paper_size_new(GTK_PAPER_NAME_A5);
  gtk_print_settings_set_paper_size(settings, a5);
  gtk_paper_size_free(a5);
  gtk_print_settings_set_orientation(settings, GTK_PAGE_ORIENTATION_LANDSCAPE);
  gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
  GtkPageRange second{1, 1};
  gtk_print_settings_set_page_ranges(settings, &second, 1);
  gtk_print_settings_set(settings, "cups-PageSize", "A5");
  return settings;
}

TEST(PrintSettingsStore, ThePrinterComesBackAtTheNextPrintAndTheNextStartNotTheDocumentsChoices) {
  testing::TempDir dir;
  const auto file = dir.path() / "webview" / "print-settings.ini";
  GtkPrintSettings* confirmed = confirmed_a5_print();
  {
    PrintSettingsStore store(file);
    GtkPrintSettings* first = store.for_next_print();
    EXPECT_EQ(value(first, GTK_PRINT_SETTINGS_PRINTER), "(none)");
    g_object_unref(first);
    store.keep(confirmed);
    GtkPrintSettings* next = store.for_next_print();
    EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_PRINTER), "Imprimer dans un fichier");
    g_object_unref(next);
  }
  g_object_unref(confirmed);

  PrintSettingsStore after_restart(file);
  GtkPrintSettings* next = after_restart.for_next_print();
  EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_PRINTER), "Imprimer dans un fichier");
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
  std::ofstream(damaged) << "\x01not a key file [[[";
  for (const auto& file : {dir.path() / "none.ini", damaged}) {
    PrintSettingsStore store(file);
    GtkPrintSettings* next = store.for_next_print();
    EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_PRINTER), "(none)") << file;
    g_object_unref(next);
  }
}

TEST(PrintSettingsStore, AFileThatCannotBeWrittenStillKeepsTheSettingsForThisRun) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "a-file") << "x";
  PrintSettingsStore store(dir.path() / "a-file" / "print-settings.ini");
  GtkPrintSettings* confirmed = confirmed_a5_print();
  store.keep(confirmed);
  g_object_unref(confirmed);
  GtkPrintSettings* next = store.for_next_print();
  EXPECT_EQ(value(next, GTK_PRINT_SETTINGS_PRINTER), "Imprimer dans un fichier");
  g_object_unref(next);
}

}  // namespace
}  // namespace velmora
