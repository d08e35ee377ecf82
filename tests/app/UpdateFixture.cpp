/*
 * Gives each update test a fresh private folder, a local server holding the 99.0 download and an
 * update document that points at it, update settings aimed at that server, and a folder dialog
 * that records every request and answers with the folder; then it opens the main window. TearDown
 * takes the dialog hook away, deletes the update settings section, destroys the window and removes
 * the folder with all it holds.
 */
#include "UpdateFixture.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "GuiTest.h"
#include "KivMainPage.h"
#include "UpdateDocuments.h"
#include "UpdateSettings.h"

const char* const UpdateFixture::kName = "korvant-99.0.tar.gz";

void UpdateFixture::SetUp() {
    ASSERT_NE(server.Port(), 0);
    folder = wxFileName::CreateTempFileName("kivupdate");
    // CreateTempFileName leaves a file of a unique name behind; it is removed so that the folder
    // can take that name.
    wxRemoveFile(folder);
    wxMkdir(folder, 0700);
    server.WriteFile(std::string("files/") + kName, "the new version");
    server.WriteFile("uvi/KIV.uvi", DownloadDocument("99.0", "/files/", kName));
    SetUpdateSetting("updateCheckHost", server.HostSetting());
    SetUpdateSetting("updateFileHost", server.HostSetting());
    SetUpdateSetting("updateInfoKey", kTestInfoKey);
    SetUpdateSetting("supportUrl", "mailto:support@example.org");
    SetUpdateSetting("homepageUrl", "https://example.org/korvant/");
    SetFileChooser([this](const FileRequest& request) {
        requests.push_back(request);
        return folder;
    });
    page = OpenMainPage();
}

void UpdateFixture::TearDown() {
    SetFileChooser(nullptr);
    wxGetApp().settings.DeleteSection(wxString(UpdateSettings::section) + "/");
    if (page) {
        page->Destroy();
        PumpFor(20);
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

void UpdateFixture::SetUpdateSetting(const char* key, const wxString& value) {
    wxGetApp().settings.WriteString(UpdateSettings::section, key, value);
}

std::string UpdateFixture::ReadFile(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
