// Handing addresses and folders to the desktop: web, mail and telephone links
// to the system's default program, and data folders to the file manager.
// Nothing here ever opens a file.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "shell/reveal_policy.h"

namespace velmora {

// True for the schemes the opener hands on: http, https, mailto, tel.
bool is_external_link(std::string_view uri);

// How the page asked to leave itself.
struct LinkActivation {
  bool link_clicked = false;  // a click on a link (not a script, a form or a reload)
  bool new_window = false;    // the link opens in a new window (target "_blank")
  unsigned mouse_button = 0;  // 1 = primary
  bool ctrl = false, shift = false, alt = false, meta = false;
};

// True when the activation is handed to the system: a primary-button click,
// without Alt or Meta, on a link that opens a new window or is clicked with
// Ctrl or Shift, to an address of the four schemes. Every other navigation
// away from the page is simply refused.
bool opens_externally(const LinkActivation& activation, std::string_view uri);

// Opens an address of those schemes with the default program; other
// addresses are ignored. Failures (no default program) are only logged.
void open_external_link(const char* uri);

// Shows `target.item` through the session bus's file manager service; when
// that fails, opens `target.folder` with the default program for folders.
std::expected<void, std::string> reveal_in_file_manager(const RevealTarget& target);

}  // namespace velmora
