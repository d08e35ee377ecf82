#include "MessageBox.h"

#include <wx/msgdlg.h>

#include <gtk/gtk.h>

#include <string>

namespace {

// While it lives, the next GTK message box shown with an empty title gets
// this one, before the window server sees the window; then it lets go.
class TitleNextMessageBox {
  public:
    explicit TitleNextMessageBox(const wxString& title) : title(title.utf8_string()) {
        gpointer widgets = g_type_class_ref(GTK_TYPE_WIDGET);
        signal = g_signal_lookup("show", GTK_TYPE_WIDGET);
        g_type_class_unref(widgets);
        hook = g_signal_add_emission_hook(signal, 0, &TitleNextMessageBox::OnShow, this, nullptr);
    }
    ~TitleNextMessageBox() {
        if (hook != 0) {
            g_signal_remove_emission_hook(signal, hook);
        }
    }
    TitleNextMessageBox(const TitleNextMessageBox&) = delete;
    TitleNextMessageBox& operator=(const TitleNextMessageBox&) = delete;

  private:
    static gboolean OnShow(GSignalInvocationHint*, guint count, const GValue* values,
                           gpointer data) {
        gpointer shown = count > 0 ? g_value_get_object(&values[0]) : nullptr;
        if (!GTK_IS_MESSAGE_DIALOG(shown)) {
            return TRUE;
        }
        const gchar* had = gtk_window_get_title(GTK_WINDOW(shown));
        if (had && *had) {
            return TRUE;
        }
        auto* self = static_cast<TitleNextMessageBox*>(data);
        gtk_window_set_title(GTK_WINDOW(shown), self->title.c_str());
        self->hook = 0;
        return FALSE;  // GLib removes the hook
    }

    std::string title;
    guint signal = 0;
    gulong hook = 0;
};

}  // namespace

int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent) {
    if (caption != wxMessageBoxCaptionStr) {
        return wxMessageBox(message, caption, style, parent);
    }
    // The box is shown before its modal loop handles any event, so no other
    // box can take the title.
    const TitleNextMessageBox title(caption);
    return wxMessageBox(message, caption, style, parent);
}
