// The web view's drop target, held to what drop_policy.h allows: a drag it
// refuses is told no at every step and never reaches the page.
#pragma once

#include <gtk/gtk.h>

namespace velmora {

// Takes over the view's drag-motion, drag-drop and drag-leave signals for
// the drags it refuses.
void install_drop_guard(GtkWidget* view);

}  // namespace velmora
