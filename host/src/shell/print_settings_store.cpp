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

// Set when the output kept is the file printer, with the folder of its file.
constexpr const char* kFileOutputKey = "velmora-file-output";
constexpr const char* kFileFolderKey = "velmora-file-folder";

GtkPrintSettings* without_document_keys(GtkPrintSettings* settings) {
  GtkPrintSettings* copy = gtk_print_settings_copy(settings);
  for (const char* key : kDocumentKeys) gtk_print_settings_unset(copy, key);
  return copy;
}

// The folder of the file that `settings` print to, or empty.
std::filesystem::path output_folder(GtkPrintSettings* settings) {
  const char* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
  if (!uri) return {};
  gchar* file = g_filename_from_uri(uri, nullptr, nullptr);
  if (!file) return {};
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  g_free(file);
  return folder;
}

}  // namespace

const char* gtk_file_printer_name() { return g_dgettext("gtk30", "Print to File"); }

PrintSettingsStore::PrintSettingsStore(std::filesystem::path file, std::string file_printer)
    : file_(std::move(file)), file_printer_(std::move(file_printer)) {}

PrintSettingsStore::~PrintSettingsStore() {
  if (kept_) g_object_unref(kept_);
}

void PrintSettingsStore::read_once() {
  if (read_) return;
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

GtkPrintSettings* PrintSettingsStore::for_next_print() {
  read_once();
  if (!kept_) return gtk_print_settings_new();
  GtkPrintSettings* next = gtk_print_settings_copy(kept_);
  if (gtk_print_settings_get_bool(next, kFileOutputKey)) {
    gtk_print_settings_set_printer(next, file_printer_.c_str());
  }
  gtk_print_settings_unset(next, kFileOutputKey);
  gtk_print_settings_unset(next, kFileFolderKey);
  return next;
}

std::filesystem::path PrintSettingsStore::file_folder() {
  read_once();
  if (!kept_ || !gtk_print_settings_get_bool(kept_, kFileOutputKey)) return {};
  const char* folder = gtk_print_settings_get(kept_, kFileFolderKey);
  return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

void PrintSettingsStore::keep(GtkPrintSettings* confirmed) {
  read_ = true;
  if (kept_) g_object_unref(kept_);
  kept_ = without_document_keys(confirmed);
  gtk_print_settings_unset(kept_, kFileOutputKey);
  gtk_print_settings_unset(kept_, kFileFolderKey);
  if (g_strcmp0(gtk_print_settings_get_printer(confirmed), file_printer_.c_str()) == 0) {
    gtk_print_settings_set_bool(kept_, kFileOutputKey, TRUE);
    if (const auto folder = output_folder(confirmed); !folder.empty()) {
      gtk_print_settings_set(kept_, kFileFolderKey, folder.c_str());
    }
  }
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
