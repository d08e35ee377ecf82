#include "SettledServerRect.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

bool SettledServerRect(wxTopLevelWindow* window, wxRect& rect) {
    GdkWindow* gdkWindow = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
    if (!gdkWindow) {
        return false;
    }
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_WINDOW(gdkWindow)) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow),
                                  &attributes) ||
            attributes.map_state != IsViewable) {
            return false;
        }
        // The server's word against GDK's, which changes only once GDK has
        // read the server's configure notice.
        if (attributes.width != gdk_window_get_width(gdkWindow) ||
            attributes.height != gdk_window_get_height(gdkWindow)) {
            return false;
        }
        // The manager's frame window around it, or the window itself
        // without a manager.
        GdkRectangle frame;
        gdk_window_get_frame_extents(gdkWindow, &frame);
        rect = wxRect(frame.x, frame.y, frame.width, frame.height);
        return true;
    }
#endif
    // Other servers cannot be asked: the toolkit's word holds.
    rect = window->GetRect();
    return true;
}
