// What a launcher's start-up notification id tells about the start.
//
// Launchers name the moment of the click at the end of the id
// ("launcher-1234-host-velmora-0_TIME5000"): that X server time lets a window
// brought forward for a later start pass the window manager's guard against
// windows that take the focus on their own. No GTK here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// The time after the id's last "_TIME": decimal digits up to the end, within
// 32 bits and not 0 (which X reads as "now"). Nothing otherwise.
std::optional<uint32_t> startup_id_time(std::string_view startup_id);

}  // namespace velmora
