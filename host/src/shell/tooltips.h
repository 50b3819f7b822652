// The tooltips the application's views have on screen.
//
// A modal dialog keeps the pointer from the window under it, so a tooltip on
// screen when the dialog opens would stay drawn over the page until it closes.
#pragma once

namespace velmora {

// Whether a tooltip is on screen.
bool tooltip_shown();

// Takes every tooltip off the screen; a later hover shows them again.
void hide_tooltips();

}  // namespace velmora
