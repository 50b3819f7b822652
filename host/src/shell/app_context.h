// The application's fixed configuration and the context built from it at
// start: the main window's record, the web view's folders, the data folder and
// the window icons, ready for the shell to use.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "lib/app_handle.h"
#include "shell/web_folders.h"

namespace velmora {

struct WindowConfig {
  const char* label = "main";
  const char* title = "Velmora";
  int width = 1400;  // inner size, logical pixels
  int height = 900;
  int min_width = 1080;
  int min_height = 700;
  const char* background = "#F3F7F5";  // the page's own background
};

// The page's language, whatever the system's: it decides navigator.language,
// the order of date fields (jj/mm/aaaa) and how number fields read, and the
// dictionary for spell checking (where one is installed).
struct LanguageConfig {
  const char* page = "fr-FR";
  const char* spelling = "fr_FR";
};

struct AppContext {
  WindowConfig window;
  LanguageConfig language;
  AppHandle app;
  WebFolders web_folders;
  std::vector<std::string> icon_pngs;  // the embedded window icons, decoded from Brotli
};

// The context, or the French reason it cannot be built ("Dossier de données
// introuvable : …" without a usable home folder, a damaged embedded icon).
std::expected<AppContext, std::string> build_app_context();

}  // namespace velmora
