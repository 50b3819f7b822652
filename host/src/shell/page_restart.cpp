/*
 * Gives up when the page ends within kSoon of the last reload, keeping that reload's time;
 * otherwise reloads and records now.
 */
#include "shell/page_restart.h"

namespace velmora {

PageEnd PageRestarts::on_page_ended(std::chrono::steady_clock::time_point now) {
  if (last_reload_ && now - *last_reload_ < kSoon) return PageEnd::give_up;
  last_reload_ = now;
  return PageEnd::reload;
}

}  // namespace velmora
