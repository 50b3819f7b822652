// What the window does when its page process ends (a crash, or the system
// ending it under memory pressure).
//
// The page is loaded again: it starts afresh, behind the protection screen
// when the protection is on, and the host keeps no page state to lose. A page
// that ends again soon after being loaded again would only end over and over:
// the program then gives up, with a message. No GTK here.
#pragma once

#include <chrono>
#include <optional>

namespace velmora {

enum class PageEnd { reload, give_up };

class PageRestarts {
 public:
  // A page that ends within this time after being loaded again counts as
  // ending at once.
  static constexpr std::chrono::seconds kSoon{10};

  // What to do about the page process ending at `now`; a reload is counted
  // from `now`.
  PageEnd on_page_ended(std::chrono::steady_clock::time_point now);

 private:
  std::optional<std::chrono::steady_clock::time_point> last_reload_;
};

}  // namespace velmora
