/*
 * Rebuilds the engine's right-click menu each time it opens. The items the engine put in it are
 * mapped to editing actions, and context_menu_policy picks the entries to show. The menu is then
 * emptied and refilled with items made from the same stock actions under the policy's labels, each
 * enabled as the engine's own item was. Returning TRUE with no entries shows no menu at all; FALSE
 * lets the engine show the rebuilt one.
 */
#include "shell/context_menu.h"

#include <string>
#include <vector>

#include "shell/context_menu_policy.h"

namespace velmora {
namespace {

// Any stock action but the four editing ones maps to other, which the policy never shows.
MenuAction action_of(WebKitContextMenuItem* item) {
  switch (webkit_context_menu_item_get_stock_action(item)) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
      return MenuAction::cut;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
      return MenuAction::copy;
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
      return MenuAction::paste;
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
      return MenuAction::select_all;
    default:
      return MenuAction::other;
  }
}

// The policy returns only the four editing actions, so on_context_menu never reaches the NO_ACTION
// fallback.
WebKitContextMenuAction stock_action_of(MenuAction action) {
  switch (action) {
    case MenuAction::cut:
      return WEBKIT_CONTEXT_MENU_ACTION_CUT;
    case MenuAction::copy:
      return WEBKIT_CONTEXT_MENU_ACTION_COPY;
    case MenuAction::paste:
      return WEBKIT_CONTEXT_MENU_ACTION_PASTE;
    case MenuAction::select_all:
      return WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL;
    case MenuAction::other:
      break;
  }
  return WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;
}

// An item without a GAction counts as enabled; only an action that exists and is disabled turns
// the entry off.
bool item_enabled(WebKitContextMenuItem* item) {
  GAction* action = webkit_context_menu_item_get_gaction(item);
  return !action || g_action_get_enabled(action);
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                         WebKitHitTestResult* hit, gpointer) {
  const bool editable = webkit_hit_test_result_context_is_editable(hit);
  std::vector<MenuAction> offered;
  // Kept in step with offered, index for index, so each engine item's state can be found by its
  // action.
  std::vector<bool> enabled;
  for (GList* l = webkit_context_menu_get_items(menu); l; l = l->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
    offered.push_back(action_of(item));
    enabled.push_back(item_enabled(item));
  }
  const std::vector<MenuEntry> entries = context_menu_entries(offered, editable);
  if (entries.empty()) return TRUE;  // no menu at all
  std::vector<bool> entry_enabled;
  for (const MenuEntry& entry : entries) {
    bool on = true;
    // If the engine offered an action twice, the last item's state wins; a match always exists,
    // since the policy keeps only offered actions.
    for (size_t i = 0; i < offered.size(); ++i) {
      if (offered[i] == entry.action) on = enabled[i];
    }
    entry_enabled.push_back(on);
  }
  // The states are read above, before the engine's items leave the menu.
  webkit_context_menu_remove_all(menu);
  for (size_t i = 0; i < entries.size(); ++i) {
    // Copied because a string_view need not end in a null, and c_str needs one.
    const std::string label(entries[i].label);
    WebKitContextMenuItem* item = webkit_context_menu_item_new_from_stock_action_with_label(
        stock_action_of(entries[i].action), label.c_str());
    // The engine's own item knew whether it applied (nothing to cut without a
    // selection); ours shows the same.
    if (GAction* action = webkit_context_menu_item_get_gaction(item);
        action && G_IS_SIMPLE_ACTION(action)) {
      g_simple_action_set_enabled(G_SIMPLE_ACTION(action), entry_enabled[i]);
    }
    webkit_context_menu_append(menu, item);
  }
  return FALSE;
}

}  // namespace

void install_context_menu(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace velmora
