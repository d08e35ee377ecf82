/*
 * Points wx print settings at GTK's file printer writing PDF, and answers the GTK print dialog
 * from a GLib timeout. Answer registers Poll every 20 ms on construction. Poll looks for a mapped
 * print dialog among the top-level windows and presses OK once the selected printer is virtual, or
 * cancels it, or gives up without a dialog, when the time-out is used up. Once Poll has left
 * kWaiting it returns G_SOURCE_REMOVE, so the destructor removes the source only while still
 * waiting. Poll runs only while the main loop is processed.
 */
#include "PrintToFile.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/gtk/print.h>

namespace PrintToFile {

namespace {

const int kPollMs = 20;

}  // namespace

GtkDialog* ShownDialog() {
    GtkDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        // When several print dialogs are mapped, the last one listed is returned.
        if (GTK_IS_PRINT_UNIX_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) {
            found = GTK_DIALOG(item->data);
        }
    }
    g_list_free(windows);
    return found;
}

void Choose(wxPrintDialogData& data, const wxString& pdfPath) {
    wxPrintData& print = data.GetPrintData();
    // GTK's name of its file printer (the tests run untranslated).
    print.SetPrinterName("Print to File");
    auto* native = static_cast<wxGtkPrintNativeData*>(print.GetNativeData());
    GtkPrintSettings* settings = native->GetPrintConfig();
    // GTK's output URI setting takes a file URI, not a plain path.
    gchar* uri = g_filename_to_uri(pdfPath.utf8_str(), nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
}

Answer::Answer(int timeoutMs) : leftMs(timeoutMs), state(kWaiting) {
    source = g_timeout_add(kPollMs, reinterpret_cast<GSourceFunc>(&Answer::Poll), this);
}

Answer::~Answer() {
    if (state == kWaiting) {
        g_source_remove(source);
    }
}

int Answer::Poll(void* self) {
    auto* answer = static_cast<Answer*>(self);
    // Time is counted in rounds, not by the clock: a 20000 ms time-out gives 1000 polls, however
    // late each fires.
    answer->leftMs -= kPollMs;
    GtkDialog* dialog = ShownDialog();
    if (!dialog) {
        if (answer->leftMs > 0) {
            return G_SOURCE_CONTINUE;
        }
        answer->state = kCancelled;  // no dialog came
        return G_SOURCE_REMOVE;
    }
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
    // The file printer is a virtual one, so the dialog is answered only after it has selected it.
    if (printer && gtk_printer_is_virtual(printer)) {
        answer->state = kPrinted;
        gtk_dialog_response(dialog, GTK_RESPONSE_OK);
        return G_SOURCE_REMOVE;
    }
    if (answer->leftMs > 0) {
        return G_SOURCE_CONTINUE;
    }
    answer->state = kCancelled;
    gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
    return G_SOURCE_REMOVE;
}

}  // namespace PrintToFile
