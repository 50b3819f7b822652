// Which drags the web view takes.
//
// A file or a link dropped on a field would type its address into it (and
// then be saved with the record), so the window takes no drop of files or
// addresses anywhere. A drag from inside the page (a selected text moved to
// another field) is the page's own business and is always taken; a drag from
// another program is taken only when all it offers is text (plain or formatted). No GTK here, so
// the rule can be tested alone.
#pragma once

#include <span>
#include <string_view>

namespace velmora {

// `targets`: the drag's offered types (GDK atoms' names); `from_this_view`:
// the drag began in the view itself.
bool accepts_drop(std::span<const std::string_view> targets, bool from_this_view);

}  // namespace velmora
