/*
 * Checks the menu rule case by case. Each row gives the actions in the order the engine lists
 * them, whether the click was in a field, and the entries expected, labels included.
 */
#include "shell/context_menu_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

using enum MenuAction;

// Spelled out here rather than taken from the policy, so a changed label or action fails the test.
const MenuEntry kCut{cut, "Couper"};
const MenuEntry kCopy{copy, "Copier"};
const MenuEntry kPaste{paste, "Coller"};
const MenuEntry kSelectAll{select_all, "Tout sélectionner"};

TEST(ContextMenuPolicy, OnlyTheEditingItemsOfAFieldInFrench) {
  // The rows show that entries keep a fixed order whatever the engine's order, and that an action
  // missing from offered is missing from shown.
  struct Case {
    const char* what;
    std::vector<MenuAction> offered;
    bool editable;
    std::vector<MenuEntry> shown;
  } cases[] = {
      // The page's background: back, forward, stop, reload.
      {"outside a field", {other, other, other, other}, false, {}},
      {"a selected text outside a field", {copy, other}, false, {}},
      // Cut, Copy, Paste, Delete, separator, Select All, separator, Insert Emoji.
      {"a text field",
       {cut, copy, paste, other, other, select_all, other, other},
       true,
       {kCut, kCopy, kPaste, kSelectAll}},
      {"spelling guesses first",
       {other, other, other, cut, copy, paste, other, select_all},
       true,
       {kCut, kCopy, kPaste, kSelectAll}},
      {"in the engine's order or not", {select_all, paste, copy, cut}, true,
       {kCut, kCopy, kPaste, kSelectAll}},
      {"a field offering fewer", {paste, other, select_all}, true, {kPaste, kSelectAll}},
      {"a field whose menu holds nothing of ours", {other}, true, {}},
  };
  // Each failure names its row, since all rows share one test.
  for (const Case& c : cases) {
    EXPECT_EQ(context_menu_entries(c.offered, c.editable), c.shown) << c.what;
  }
}

}  // namespace
}  // namespace velmora
