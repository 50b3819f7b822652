// How the web view draws its pages: on the graphics processor when the
// machine has one, else on the main processor.
//
// Without a graphics device the engine's GPU drawing runs on a software
// emulation of one, and every blurred shadow costs it a great deal: a screen
// of the program then takes five to ten times longer to draw than the
// engine's own drawing on the main processor. A computer whose graphics
// driver is missing (or a virtual machine, or a remote session) is such a
// machine.
#pragma once

#include <filesystem>

namespace velmora {

// The engine's variable that makes it draw on the main processor.
inline constexpr const char* kCpuDrawingVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// Whether `device_dir` (/dev/dri) holds a render device this process may open.
bool has_render_device(const std::filesystem::path& device_dir);

// Sets kCpuDrawingVariable when the machine has no render device, unless the
// environment already says how to draw. Call while the process has no other
// thread, before the web view starts.
void choose_drawing(const std::filesystem::path& device_dir = "/dev/dri");

}  // namespace velmora
