/*
 * Narrows the engine's offered actions to the four editing entries, and only for a click in an
 * editable field.
 */
#include "shell/context_menu_policy.h"

#include <algorithm>

namespace velmora {

std::vector<MenuEntry> context_menu_entries(std::span<const MenuAction> offered, bool editable) {
  static constexpr MenuEntry kEditing[] = {
      {MenuAction::cut, "Couper"},
      {MenuAction::copy, "Copier"},
      {MenuAction::paste, "Coller"},
      {MenuAction::select_all, "Tout sélectionner"},
  };
  std::vector<MenuEntry> entries;
  if (!editable) return entries;
  // Walking kEditing rather than offered fixes the order and drops duplicates: offered
  // {select_all, paste, paste} gives Coller, then Tout sélectionner.
  for (const MenuEntry& entry : kEditing) {
    if (std::ranges::find(offered, entry.action) != offered.end()) entries.push_back(entry);
  }
  return entries;
}

}  // namespace velmora
