// The main window's printing: the report of what it shows, printed and
// previewed.
#include "KivMainPage.h"

#include <wx/print.h>

#include "PlotPrintout.h"

void KivMainPage::OnPrint(wxCommandEvent&) {
    if (!ResultsAvailable()) {
        return;
    }
    // Choices made in the print dialog last for this print only.
    wxPrintDialogData choices(printDialogData);
    wxPrinter printer(&choices);
    PlotPrintout printout(this, _("Korvant project"));
    printer.Print(this, &printout, true);
}

void KivMainPage::OnPrintPreview(wxCommandEvent&) {
    if (!ResultsAvailable()) {
        return;
    }
    // The preview owns both printouts, the frame the preview.
    auto* preview =
        new wxPrintPreview(new PlotPrintout(this, _("Korvant project")),
                           new PlotPrintout(this, _("Korvant project")), &printDialogData);
    preview->SetZoom(35);
    auto* frame = new wxPreviewFrame(preview, this, "Korvant Print Preview", wxPoint(100, 100),
                                     wxSize(800, 600));
    frame->Centre(wxBOTH);
    frame->Initialize();
    frame->GetControlBar()->SetZoomControl(35);
    frame->Show();
}
