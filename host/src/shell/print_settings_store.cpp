#include "shell/print_settings_store.h"

#include <cstdio>
#include <string>

namespace velmora {
namespace {

// The settings that belong to one document, not to the user's choice.
constexpr const char* kDocumentKeys[] = {
    GTK_PRINT_SETTINGS_PAPER_FORMAT, GTK_PRINT_SETTINGS_PAPER_WIDTH,
    GTK_PRINT_SETTINGS_PAPER_HEIGHT, GTK_PRINT_SETTINGS_ORIENTATION,
    GTK_PRINT_SETTINGS_OUTPUT_URI,   GTK_PRINT_SETTINGS_PRINT_PAGES,
    GTK_PRINT_SETTINGS_PAGE_RANGES,
    // A printer's own paper and orientation options.
    "cups-PageSize", "cups-PageRegion", "cups-orientation-requested",
};

GtkPrintSettings* without_document_keys(GtkPrintSettings* settings) {
  GtkPrintSettings* copy = gtk_print_settings_copy(settings);
  for (const char* key : kDocumentKeys) gtk_print_settings_unset(copy, key);
  return copy;
}

}  // namespace

PrintSettingsStore::PrintSettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

PrintSettingsStore::~PrintSettingsStore() {
  if (kept_) g_object_unref(kept_);
}

GtkPrintSettings* PrintSettingsStore::for_next_print() {
  if (!read_) {
    read_ = true;
    GError* error = nullptr;
    GtkPrintSettings* read = gtk_print_settings_new_from_file(file_.c_str(), &error);
    if (read) {
      kept_ = without_document_keys(read);
      g_object_unref(read);
    } else {
      g_clear_error(&error);  // none yet, or unreadable: nothing kept
    }
  }
  return kept_ ? gtk_print_settings_copy(kept_) : gtk_print_settings_new();
}

void PrintSettingsStore::keep(GtkPrintSettings* confirmed) {
  read_ = true;
  if (kept_) g_object_unref(kept_);
  kept_ = without_document_keys(confirmed);
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  GError* error = nullptr;
  // GLib writes the file whole under another name and moves it over the old
  // one: a process ended midway leaves the last settings, not half of them.
  if (!gtk_print_settings_to_file(kept_, file_.c_str(), &error)) {
    // For the session's log; the settings still hold until the program ends.
    std::fprintf(stderr, "velmora: the print settings cannot be kept: %s\n",
                 error ? error->message : "unknown error");
    g_clear_error(&error);
  }
}

}  // namespace velmora
