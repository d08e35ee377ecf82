/*
 * Builds a modal yes/no dialog from a message label and a read-only description box, with generic
 * validators copying the message and info members into them. On init the description box is hidden
 * if info is empty; TransferDataToWindow then widens the label to its text and refits the dialog.
 * Yes and No end the modal run with wxYES or wxNO.
 */
#include "AskDownloadDlg.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(AskDownloadDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(AskDownloadDlg, wxDialog)
    EVT_INIT_DIALOG(AskDownloadDlg::OnInitDialog)
    EVT_BUTTON(wxID_YES, AskDownloadDlg::OnYes)
    EVT_BUTTON(wxID_NO, AskDownloadDlg::OnNo)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// The message's label is never smaller.
const wxSize kMessageSize(200, 60);

}  // namespace

AskDownloadDlg::AskDownloadDlg() {
    Init();
}

AskDownloadDlg::AskDownloadDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style) {
    Init();
    Create(parent, id, caption, pos, size, style);
}

void AskDownloadDlg::Init() {
    messageLabel = nullptr;
    infoCtrl = nullptr;
}

bool AskDownloadDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos, const wxSize& size, long style) {
    // Keeps the dialog's command events from propagating on to the parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    FitToContents();
    return true;
}

void AskDownloadDlg::FitToContents() {
    if (GetSizer()) {
        // SetSizeHints sizes the dialog to the sizer's minimum and makes that its minimum size.
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
}

void AskDownloadDlg::CreateControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // The fixed size and centred alignment stand until TransferDataToWindow sets a best-fit
    // minimum.
    messageLabel = new wxStaticText(this, wxID_STATIC, _("(VERSION)"), wxDefaultPosition,
                                    kMessageSize, wxALIGN_CENTRE, "staticText");
    sizer->Add(messageLabel, 0, wxEXPAND | wxALL, 5);
    infoCtrl = new wxTextCtrl(this, ID_INFO, wxEmptyString, wxDefaultPosition, wxSize(200, 100),
                              wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    infoCtrl->SetBackgroundColour(wxColour(236, 236, 255));
    sizer->Add(infoCtrl, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    sizer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_YES, _("&Yes")));
    buttons->AddButton(new wxButton(this, wxID_NO, _("&No")));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // The validators point at the members, so message and info must be set before the dialog's
    // init transfer.
    messageLabel->SetValidator(wxGenericValidator(&message));
    infoCtrl->SetValidator(wxGenericValidator(&info));
}

bool AskDownloadDlg::TransferDataToWindow() {
    const bool done = wxDialog::TransferDataToWindow();
    // Its size was fixed when it was made; the whole text, without a line
    // broken, is what it needs.
    wxSize size = messageLabel->GetBestSize();
    // IncTo keeps at least 200 by 60, so a short message measuring 120 by 15 still gets 200 by 60.
    size.IncTo(kMessageSize);
    messageLabel->SetMinSize(size);
    FitToContents();
    return done;
}

void AskDownloadDlg::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    // The validators copy the texts only after this handler, so the
    // decision rests on the member.
    if (info.empty()) {
        infoCtrl->Hide();
        // Layout and size hints are redone so that the hidden box's space is given back.
        GetSizer()->Layout();
        GetSizer()->SetSizeHints(this);
    }
}

void AskDownloadDlg::OnYes(wxCommandEvent&) {
    EndModal(wxYES);
}

void AskDownloadDlg::OnNo(wxCommandEvent&) {
    EndModal(wxNO);
}
