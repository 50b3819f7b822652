// The one main window and its web view.
//
// The window: title, 1400 x 900 inner size, never smaller than 1080 x 700,
// centred, with the page's background colour until the page paints, the
// embedded icon (its frame is kept light by frame_theme, before it is made). The view: its own web context with its
// own folders, the private scheme, the bridge in the top frame only, every
// navigation away from the private scheme refused (web, mail and telephone
// links go to the opener instead), only the engine's features the page uses,
// every permission request refused, no browser menu, no drop of files or
// addresses. Developer tools are off in release builds.
#pragma once

#include <expected>
#include <string>

#include "shell/app_context.h"

namespace velmora {

// Creates and shows the window, stores it and its view in the shell state and
// starts loading the page. Fails with the reason; nothing is then shown.
std::expected<void, std::string> create_main_window(const AppContext& ctx,
                                                    const std::string& bridge);

}  // namespace velmora
