/*
 * Hooks the view's drag signals. Each handler lists the drag's offered target names and asks
 * drop_policy whether to take it. A drag that is taken falls through to the view's own handling. A
 * refused one is answered with no action on motion, finished as failed on drop, and its leave is
 * kept from the view.
 */
#include "shell/drop_guard.h"

#include <string>
#include <string_view>
#include <vector>

#include "shell/drop_policy.h"

namespace velmora {
namespace {

// Names are copied into owned strings before the string_view list is built; a null name becomes an
// empty target, which the policy does not count as text.
bool refused(GtkWidget* view, GdkDragContext* context) {
  std::vector<std::string> names;
  for (GList* l = gdk_drag_context_list_targets(context); l; l = l->next) {
    gchar* name = gdk_atom_name(GDK_POINTER_TO_ATOM(l->data));
    names.emplace_back(name ? name : "");
    g_free(name);
  }
  const std::vector<std::string_view> targets(names.begin(), names.end());
  // The source widget is known only for a drag begun in this process, so comparing it with view
  // tells a drag from the page apart from any other.
  return !accepts_drop(targets, gtk_drag_get_source_widget(context) == view);
}

gboolean on_drag_motion(GtkWidget* view, GdkDragContext* context, gint, gint, guint time,
                        gpointer) {
  if (!refused(view, context)) return FALSE;  // the view's own handling
  // An action of zero tells the source that nothing can be dropped here.
  gdk_drag_status(context, GdkDragAction(0), time);
  return TRUE;
}

gboolean on_drag_drop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time,
                      gpointer) {
  if (!refused(view, context)) return FALSE;
  // Reported as failed, and the source is not asked to delete its data.
  gtk_drag_finish(context, FALSE, FALSE, time);
  return TRUE;
}

// The view never heard of the refused drag coming: it hears nothing of it
// going either.
void on_drag_leave(GtkWidget* view, GdkDragContext* context, guint, gpointer) {
  if (refused(view, context)) g_signal_stop_emission_by_name(view, "drag-leave");
}

}  // namespace

void install_drop_guard(GtkWidget* view) {
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_drag_motion), nullptr);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), nullptr);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_drag_leave), nullptr);
}

}  // namespace velmora
