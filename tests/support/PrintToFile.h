#pragma once

#include <wx/cmndata.h>
#include <wx/string.h>

// Printing into a PDF file through the platform's own print dialog, as a
// user does: the print settings name the file printer and its output file,
// and the dialog is answered once it shows that printer.
typedef struct _GtkDialog GtkDialog;

namespace PrintToFile {

// The platform's print dialog while it is on the screen, else null.
GtkDialog* ShownDialog();

// Points the settings (and every copy made of them from now on) at the
// file printer writing a PDF file.
void Choose(wxPrintDialogData& data, const wxString& pdfPath);

// Presses Print in the next print dialog as soon as it has selected the
// file printer; a dialog that does not get there within the time-out is
// cancelled, so none stays open.
class Answer {
  public:
    explicit Answer(int timeoutMs = 20000);
    ~Answer();
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;

    bool Printed() const { return state == kPrinted; }
    bool Cancelled() const { return state == kCancelled; }

  private:
    enum State { kWaiting, kPrinted, kCancelled };
    static int Poll(void* self);

    unsigned source;
    int leftMs;
    State state;
};

}  // namespace PrintToFile
