// The main window's about box and the online update: the check, the
// question and the download.
#include "KivMainPage.h"

#include <wx/filename.h>

#include "AskDownloadDlg.h"
#include "FileChooser.h"
#include "GenericAbout.h"
#include "ImageLoader.h"
#include "Images.h"
#include "KivApp.h"
#include "KorvantVersion.h"
#include "MessageBox.h"
#include "UpdateAddress.h"
#include "UpdateChecker.h"
#include "UpdateSettings.h"
#include "UpdaterDlg.h"

namespace {

// The running version as the update information writes it: the version,
// a dot and the build number.
wxString RunningVersion() {
    // The version string and build number joined by a dot.
    return wxString::Format("%s.%d", kKorvantVersion, kKorvantBuild);
}

}  // namespace

// The dialog reads the update settings itself, and its check-for-updates result starts a manual
// check once it has closed.
void KivMainPage::OnAbout(wxCommandEvent&) {
    GenericAbout about(this, wxID_ANY, _("About"), wxDefaultPosition, wxSize(320, 300),
                       wxDEFAULT_DIALOG_STYLE, UpdateSettings::Read(wxGetApp().settings));
    about.logoBitmap = LoadEmbeddedBitmap(img_about_logo);
    about.iconBitmap = LoadEmbeddedBitmap(img_about_icon);
    about.productName = "Korvant";
    about.versionText = wxString::Format("v%s Build %d ", kKorvantVersion, kKorvantBuild);
    about.copyrightText = "Copyright (C) the Korvant developers";
    about.creditsText =
        "This software is programmed using:\n"
        "wxWidgets - https://www.wxwidgets.org\n"
        "libsndfile - https://libsndfile.github.io/libsndfile/";
    about.BuildControls(_("About"));
    if (about.ShowModal() == GenericAbout::resultCheckForUpdates) {
        CheckForUpdate(true);
    }
}

// At most one check runs at a time: a non-null updateChecker means one is in flight, and later
// calls return until OnUpdateCheckResult deletes it.
void KivMainPage::CheckForUpdate(bool manual) {
    if (updateChecker) {
        return;
    }
    const UpdateSettings settings = UpdateSettings::Read(wxGetApp().settings);
    updateChecker = new UpdateChecker;
    updateChecker->manualCheck = manual;
    updateChecker->currentVersion = RunningVersion();
    // The same info file name is later handed to the updater window.
    updateChecker->url = UpdateAddress::InfoUrl(settings.checkHost, "KIV.uvi");
    updateChecker->caFile = settings.caFile;
    updateChecker->notifyWindow = this;
    // A worker that never started would block every later check.
    if (!updateChecker->Start()) {
        delete updateChecker;
        updateChecker = nullptr;
    }
}

// A result arriving with no checker is ignored. A connection failure is reported for automatic
// checks too, and "no update" only when the event's integer is 1.
void KivMainPage::OnUpdateCheckResult(wxNotifyEvent& event) {
    if (!updateChecker) {
        return;
    }
    if (updateChecker->connectionFailed) {
        ShowMessageBox("Could not connect to server!\nPlease check your internet connection.",
                       "Connection Error", wxOK | wxICON_ERROR, this);
    }
    if (!updateChecker->newVersion.empty()) {
        AskDownloadDlg ask(this, AskDownloadDlg::ID_ASKDOWNLOADDLG, _("Online Update"),
                           wxDefaultPosition, wxSize(450, 300),
                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        ask.message =
            wxString::Format("New version available!\nCurrent: %s <-> New: %s \n\nDownload?",
                             RunningVersion(), updateChecker->newVersion);
        ask.info = updateChecker->infoText;
        if (ask.ShowModal() == wxYES) {
            DownloadUpdate();
        }
    } else if (event.GetInt() == 1) {
        ShowMessageBox("No update available!", "Message", wxOK | wxCENTRE);
    }
    // Posting this event was the worker's last action.
    updateChecker->GetThread()->Wait();
    delete updateChecker;
    updateChecker = nullptr;
}

void KivMainPage::DownloadUpdate() {
    FileRequest request;
    request.parent = this;
    request.title = _("Please select download path");
    request.style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER;
    request.chooseFolder = true;
    wxString folder = ChooseFile(request);
    if (folder.empty()) {
        return;
    }
    // targetPath always ends in a separator, so "a/b" becomes "a/b/".
    if (!wxFileName::IsPathSeparator(folder.Last())) {
        folder += wxFILE_SEP_PATH;
    }
    // Made with no parent, a top-level window of its own; KeepAbove holds it over the main window,
    // and updaterWindow keeps the pointer.
    auto* window =
        new UpdaterDlg(nullptr, UpdaterDlg::ID_UPDATERDLG, _("Online Update"), wxDefaultPosition,
                       wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    updaterWindow = window;
    window->settings = UpdateSettings::Read(wxGetApp().settings);
    window->infoFileName = "KIV.uvi";
    window->targetPath = folder;
    // Only downloads, without installing.
    window->installAfterDownload = false;
    window->KeepAbove(this);
    window->Show();
}
