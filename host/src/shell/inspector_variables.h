// The web engine opens a remote inspector of the page (a console with the
// bridge and every record in reach) to whoever connects, when its process
// starts with one of these variables set. The release must never: it drops
// them before anything of the engine starts. The test build keeps them: the
// WebDriver session that drives it sets one itself.
#pragma once

namespace velmora {

inline constexpr const char* kInspectorVariables[] = {
    "WEBKIT_INSPECTOR_SERVER",
    "WEBKIT_INSPECTOR_HTTP_SERVER",
};

// Removes every variable of kInspectorVariables from the process's
// environment (and so from the engine's processes it starts). Call while the
// process has no other thread.
void drop_inspector_variables();

}  // namespace velmora
