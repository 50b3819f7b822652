// What the web view's right-click menu may offer.
//
// The page is an application's screen, not a document to browse: the
// browser's items (back, forward, stop, reload, open or save a link or an
// image, inspect) would only lose unsaved work. So outside an editable field
// there is no menu at all, and in a field only the four editing items, with
// French labels whatever the engine's translations: cut, copy, paste and
// select all, in that order, each only when the engine offered it (it knows
// which apply to the field). No GTK here, so the rule can be tested alone.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace velmora {

enum class MenuAction { cut, copy, paste, select_all, other };

struct MenuEntry {
  MenuAction action;
  std::string_view label;
  bool operator==(const MenuEntry&) const = default;
};

// The entries to show, given the actions the engine's own menu holds and
// whether the click was in an editable field; empty: no menu.
std::vector<MenuEntry> context_menu_entries(std::span<const MenuAction> offered, bool editable);

}  // namespace velmora
