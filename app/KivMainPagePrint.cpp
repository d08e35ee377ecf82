// The main window's printing: the report of what it shows, printed and
// previewed.
#include "KivMainPage.h"

#include <wx/print.h>

#include "PlotPrintout.h"

namespace {

// GTK shows a tool's tooltip again over the disabled main window while the
// window that the tool opened is up and the pointer rests on the tool: the
// tool goes without one until that window closes. Returns the tooltip.
wxString TakeToolTip(wxToolBar* toolBar, int id) {
    const wxString help = toolBar->GetToolShortHelp(id);
    toolBar->SetToolShortHelp(id, wxString());
    return help;
}

}  // namespace

void KivMainPage::OnPrint(wxCommandEvent&) {
    if (!ResultsAvailable()) {
        return;
    }
    // Choices made in the print dialog last for this print only.
    wxPrintDialogData choices(printDialogData);
    wxPrinter printer(&choices);
    PlotPrintout printout(this, _("Korvant project"));
    const wxString help = TakeToolTip(toolBar, ID_PRINT);
    printer.Print(this, &printout, true);
    toolBar->SetToolShortHelp(ID_PRINT, help);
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
    const wxString help = TakeToolTip(toolBar, ID_PREVIEW);
    frame->Bind(wxEVT_CLOSE_WINDOW, [this, help](wxCloseEvent& event) {
        toolBar->SetToolShortHelp(ID_PREVIEW, help);
        event.Skip();
    });
    frame->Centre(wxBOTH);
    frame->Initialize();
    frame->GetControlBar()->SetZoomControl(35);
    frame->Show();
}
