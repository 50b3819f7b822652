// The caret of the page's fields blinks while the user works and stands still
// once the window has had no key press, click or scroll for the desktop's
// blink timeout (gtk-cursor-blink-timeout, 10 s unless set), as GTK's own
// fields do. The web view follows the desktop's blink setting but not its
// timeout; left blinking in a locked window, the caret has the whole view
// composed again twice a second, hours on end, which costs a core several
// per cent where rendering is done in software.
//
// The caret is stood still by a blink period too long to ever end, never by
// turning blinking off: told not to blink, the web view services the caret of
// a field focused from then on at every frame, which keeps the page's
// rendering loop and the host's refresh timer running for as long as the
// field holds the focus. For the same reason a desktop that does not blink
// carets gets the endless period from the start. Only this process's GTK
// settings change; the desktop's stay.
#pragma once

#include <gtk/gtk.h>

namespace velmora {

// Watches the input `view` receives and starts the blink timeout.
void follow_caret_blink_timeout(GtkWidget* view);

}  // namespace velmora
