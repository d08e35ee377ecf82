/*
 * Reaches beneath wxWidgets to the GTK widgets and X windows behind this program's windows, so
 * tests can aim real pointer input at them and read what the server shows. The centre of a control
 * or tool is found by halving its widget's allocated size and translating that point into the
 * top-level widget's coordinates. The message-box helpers all start from MessageBox, which scans
 * GTK's list of top-level windows for a mapped message dialog. ShownMessageButton turns a button
 * centre into screen coordinates by adding the dialog window's origin. ShownMessageTitle reads the
 * title from the X server after a sync.
 */
#include "GtkWindows.h"

#include <wx/toolbar.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "X11Windows.h"

namespace {

GtkWidget* MessageBox() {
    GtkWidget* found = nullptr;
    // The returned list must be freed, but the widgets in it are not. If several message dialogs
    // are mapped, the last one in the list is returned.
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        auto* widget = static_cast<GtkWidget*>(w->data);
        // Unmapped dialogs are skipped, so a box that is closed but not yet destroyed does not
        // count as shown.
        if (GTK_IS_MESSAGE_DIALOG(widget) && gtk_widget_get_mapped(widget)) {
            found = widget;
        }
    }
    g_list_free(windows);
    return found;
}

wxPoint Centre(GtkWidget* widget, GtkWidget* top) {
    int x = 0, y = 0;
    // For example, a 28 by 28 button gives 14,14 in its own coordinates, and that point is then
    // translated into top's.
    gtk_widget_translate_coordinates(widget, top, gtk_widget_get_allocated_width(widget) / 2,
                                     gtk_widget_get_allocated_height(widget) / 2, &x, &y);
    return wxPoint(x, y);
}

}  // namespace

unsigned long X11WindowOf(wxWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    // gtk_widget_get_window is null until the widget is realised, and 0 is returned in that case.
    return gdk ? GDK_WINDOW_XID(gdk) : 0;
}

wxPoint CentreIn(wxWindow* control, wxWindow* top) {
    return Centre(control->GetHandle(), top->GetHandle());
}

bool ToolCentreIn(wxToolBar* bar, int id, wxWindow* top, wxPoint& centre) {
    // One item a tool, separators and controls included, in their order.
    GtkToolbar* tools = GTK_TOOLBAR(gtk_bin_get_child(GTK_BIN(bar->GetHandle())));
    const int position = bar->GetToolPos(id);
    // GetToolPos is -1 for an unknown id. The lookup below goes by position, so GTK's item count
    // must equal wx's tool count for the item at that position to be the same tool.
    if (position < 0 || gtk_toolbar_get_n_items(tools) != static_cast<int>(bar->GetToolsCount())) {
        return false;
    }
    centre = Centre(GTK_WIDGET(gtk_toolbar_get_nth_item(tools, position)), top->GetHandle());
    return true;
}

unsigned long ShownMessageBox() {
    GtkWidget* box = MessageBox();
    return box ? GDK_WINDOW_XID(gtk_widget_get_window(box)) : 0;
}

wxString ShownMessageText() {
    GtkWidget* box = MessageBox();
    gchar* text = nullptr;
    if (box) {
        // g_object_get hands back a newly allocated copy of the text, freed below. With no box, or
        // no text, the message is empty.
        g_object_get(box, "text", &text, nullptr);
    }
    const wxString message = wxString::FromUTF8(text ? text : "");
    g_free(text);
    return message;
}

std::string ShownMessageTitle() {
    const unsigned long box = ShownMessageBox();
    // The sync makes the server carry out GTK's pending requests, such as setting the title,
    // before the name is read through X.
    gdk_display_sync(gdk_display_get_default());
    return box ? X11WindowName(box) : std::string();
}

wxPoint ShownMessageButton(int answer) {
    GtkWidget* box = MessageBox();
    // Any answer other than wxID_YES or wxID_NO is looked up as the OK button.
    const GtkResponseType response = answer == wxID_YES  ? GTK_RESPONSE_YES
                                     : answer == wxID_NO ? GTK_RESPONSE_NO
                                                         : GTK_RESPONSE_OK;
    GtkWidget* button =
        box ? gtk_dialog_get_widget_for_response(GTK_DIALOG(box), response) : nullptr;
    if (!button) {
        // wxDefaultPosition tells the caller that no such button is shown.
        return wxDefaultPosition;
    }
    int x = 0, y = 0;
    // Centre gives the button's position within the dialog, and adding the dialog's screen origin
    // turns it into screen coordinates for the pointer.
    gdk_window_get_origin(gtk_widget_get_window(box), &x, &y);
    return wxPoint(x, y) + Centre(button, box);
}

void CloseShownMessage() {
    if (GtkWidget* box = MessageBox()) {
        // GTK_RESPONSE_DELETE_EVENT is the response a close box produces, so the dialog's run ends
        // as if the user had closed it.
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
    }
}
