// The names of the window events the host raises in the page, each under the
// key the page's own list (ui/src/api/hostEvents.json) gives it; a test holds
// the two lists to each other, so neither side can rename one alone.
#pragma once

#include <string_view>

namespace velmora {

struct HostEvent {
  std::string_view key;
  std::string_view name;
};

// Printing has ended (printed, failed or cancelled): the page's inactivity
// lock starts counting again.
inline constexpr std::string_view kPrintEndedEvent = "velmora-print-ended";

inline constexpr HostEvent kHostEvents[] = {
    {"printEnded", kPrintEndedEvent},
};

}  // namespace velmora
