#pragma once

#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The question whether to download a newer version: the message and,
// when there is one, the version's description.
class AskDownloadDlg : public wxDialog {
  public:
    enum { ID_ASKDOWNLOADDLG = 10033, ID_INFO = 10035 };

    AskDownloadDlg();
    AskDownloadDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                   const wxSize& size, long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void CreateControls();
    // The validators fill the controls; then the label takes the size of
    // the whole message and the dialog fits it.
    bool TransferDataToWindow() override;

    wxStaticText* messageLabel;
    wxTextCtrl* infoCtrl;
    // Written by the caller before the dialog is shown.
    wxString message;
    wxString info;

  private:
    void Init();
    void FitToContents();
    void OnInitDialog(wxInitDialogEvent& event);
    void OnYes(wxCommandEvent& event);
    void OnNo(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(AskDownloadDlg);
    wxDECLARE_EVENT_TABLE();
};
