#pragma once

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

struct UpdateSettings;

// The about box: logo, product name, version, notice, credits, a support
// and a homepage link, "Check for updates..." and "OK". Its caller fills
// the texts and images, builds the controls and runs it modally; the
// result resultCheckForUpdates asks the caller for an update check.
class GenericAbout : public wxDialog {
  public:
    static constexpr int resultCheckForUpdates = 4889;

    // The link targets come from the update settings (translated).
    GenericAbout(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style, const UpdateSettings& settings);
    ~GenericAbout() override;

    // Creates, lays out and binds the controls from the members as they are
    // now; once per box.
    void BuildControls(const wxString& title);

    // Ends the modal run with resultCheckForUpdates.
    virtual void OnCheckForUpdates(wxCommandEvent& event);

    wxBoxSizer* mainSizer;
    wxStaticBitmap* logoCtrl;
    wxStaticBitmap* iconCtrl;
    wxStaticText* productLabel;
    wxStaticText* versionLabel;
    wxStaticText* copyrightLabel;
    wxStaticText* creditsLabel;
    wxBoxSizer* linkSizer;
    // The toolkit's own link control, as GTK's native one keeps no colours.
    wxGenericHyperlinkCtrl* supportLink;
    wxGenericHyperlinkCtrl* homepageLink;
    wxBoxSizer* buttonSizer;
    wxButton* updateButton;
    wxButton* okButton;
    wxString homepageLabel;
    wxString supportLabel;
    wxString supportUrl;
    wxString creditsText;
    wxString copyrightText;
    wxString versionText;
    wxString productName;
    wxString homepageUrl;
    wxBitmap logoBitmap;
    wxBitmap iconBitmap;

  private:
    wxGenericHyperlinkCtrl* AddLink(const wxString& label, const wxString& url);
};
