/*
 * Builds an about dialog whose texts and bitmaps the caller sets in public members after
 * construction and before BuildControls, which reads them once into labels, two hyperlinks and two
 * buttons. The constructor takes the link targets from the update settings through translation.
 * "Check for updates" ends the modal run with resultCheckForUpdates, while OK ends it through its
 * standard wxID_OK. The destructor unbinds the handler bound in BuildControls.
 */
#include "GenericAbout.h"

#include <wx/intl.h>
#include <wx/settings.h>

#include "UpdateSettings.h"

namespace {

const int kBorder = 5;

// An unset target stays empty rather than becoming the catalogue's header.
wxString TranslatedTarget(const wxString& target) {
    return target.empty() ? target : wxGetTranslation(target);
}

}  // namespace

// All control pointers start null, so the destructor can tell whether BuildControls ran.
GenericAbout::GenericAbout(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos, const wxSize& size, long style,
                           const UpdateSettings& settings)
    : wxDialog(parent, id, title, pos, size, style, "dialog"),
      mainSizer(nullptr),
      logoCtrl(nullptr),
      iconCtrl(nullptr),
      productLabel(nullptr),
      versionLabel(nullptr),
      copyrightLabel(nullptr),
      creditsLabel(nullptr),
      linkSizer(nullptr),
      supportLink(nullptr),
      homepageLink(nullptr),
      buttonSizer(nullptr),
      updateButton(nullptr),
      okButton(nullptr),
      homepageLabel(_("Homepage")),
      supportLabel(_("Support")),
      supportUrl(TranslatedTarget(settings.supportUrl)),
      homepageUrl(TranslatedTarget(settings.homepageUrl)) {}

GenericAbout::~GenericAbout() {
    // Only a built box has a bound button; an unbuilt one has nothing to unbind.
    if (updateButton) {
        updateButton->Unbind(wxEVT_BUTTON, &GenericAbout::OnCheckForUpdates, this);
    }
}

void GenericAbout::BuildControls(const wxString& title) {
    mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer);

    logoCtrl = new wxStaticBitmap(this, wxID_ANY, logoBitmap, wxDefaultPosition, wxDefaultSize, 0,
                                  "staticBitmap");
    mainSizer->Add(logoCtrl, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);
    // Over the layout's top left corner, in no sizer.
    iconCtrl = new wxStaticBitmap(this, wxID_ANY, iconBitmap, wxPoint(5, 5), wxDefaultSize, 0,
                                  "staticBitmap");

    productLabel = new wxStaticText(this, wxID_ANY, productName, wxDefaultPosition, wxDefaultSize,
                                    0, "staticText");
    productLabel->SetFont(
        wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Verdana"));
    mainSizer->Add(productLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);

    versionLabel = new wxStaticText(this, wxID_ANY, versionText);
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    versionLabel->SetFont(bold);
    mainSizer->Add(versionLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM,
                   kBorder);

    copyrightLabel = new wxStaticText(this, wxID_ANY, copyrightText);
    mainSizer->Add(copyrightLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);

    creditsLabel = new wxStaticText(this, wxID_ANY, creditsText);
    mainSizer->Add(creditsLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, kBorder);

    linkSizer = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(linkSizer, 0, wxALIGN_CENTER_HORIZONTAL);
    supportLink = AddLink(supportLabel, supportUrl);
    // A fixed 10 by 10 spacer with borders separates the two links.
    linkSizer->Add(10, 10, 0, wxALL, kBorder);
    homepageLink = AddLink(homepageLabel, homepageUrl);

    buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(buttonSizer, 0, wxALIGN_CENTER_HORIZONTAL);
    updateButton = new wxButton(this, wxID_ANY, _("Check for updates..."), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, "button");
    buttonSizer->Add(updateButton, 0, wxALL, kBorder);
    okButton = new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                            wxDefaultValidator, "button");
    okButton->SetDefault();
    buttonSizer->Add(okButton, 0, wxALL, kBorder);

    // Sets the minimum size the user can shrink the box to, 340 by 320.
    SetSizeHints(340, 320);
    // The label is hidden before Fit, so an empty credits line takes no space in the fitted box.
    if (creditsText.empty()) {
        creditsLabel->Hide();
    }
    if (GetSizer()) {
        GetSizer()->Fit(this);
    }
    Centre(wxBOTH);
    SetTitle(title);
    // Bound last, after every control exists; the destructor undoes this binding.
    updateButton->Bind(wxEVT_BUTTON, &GenericAbout::OnCheckForUpdates, this);
}

// A link whose target is not set is shown, but cannot be followed.
wxGenericHyperlinkCtrl* GenericAbout::AddLink(const wxString& label, const wxString& url) {
    auto* link =
        new wxGenericHyperlinkCtrl(this, wxID_ANY, label, url, wxDefaultPosition, wxDefaultSize,
                                   wxNO_BORDER | wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT, "hyperlink");
    // Normal and hover share one blue, so hovering shows no colour change, while visited turns
    // red.
    link->SetNormalColour(wxColour("#0000FF"));
    link->SetHoverColour(wxColour("#0000FF"));
    link->SetVisitedColour(wxColour("#FF0000"));
    // The link is disabled rather than removed, so both links keep their place in the row.
    link->Enable(!url.empty());
    linkSizer->Add(link, 0, wxALL, kBorder);
    return link;
}

void GenericAbout::OnCheckForUpdates(wxCommandEvent&) {
    // The caller compares the ShowModal result with resultCheckForUpdates to start its check.
    EndModal(resultCheckForUpdates);
}
