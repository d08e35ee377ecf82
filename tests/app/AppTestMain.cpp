// Entry of the main window tests: the toolkit runs for real, as in the
// other GUI tests, but its application object is the program's own, so the
// window reaches its settings the way it does in the program. HOME is the
// fresh folder of the ALSA test devices.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "AlsaTestDevices.h"
#include "AppTestSupport.h"
#include "GuiTest.h"
#include "GuiTestEntry.h"
#include "KivMainPage.h"

KivApp& wxGetApp() {
    return *static_cast<KivApp*>(wxApp::GetInstance());
}

namespace {

wxString g_deviceHome;
wxString g_quietHome;
AlsaTestDevices* g_devices = nullptr;

wxString MakeFolder(const wxString& prefix) {
    wxString path = wxFileName::CreateTempFileName(prefix);
    wxRemoveFile(path);
    wxMkdir(path);
    return path;
}

}  // namespace

bool KivTestApp::OnInit() {
    PrepareSettings();
    return true;
}

void KivTestApp::TakeArguments(const wxArrayString& arguments) {
    TakeCommandLineFile(arguments);
}

KivMainPage* OpenMainPage() {
    auto* page = new KivMainPage(nullptr, KivMainPage::ID_DIALOG, "Korvant", wxDefaultPosition,
                                 wxSize(400, 300), KivMainPage::kStyle);
    page->Show();
    PumpFor(100);
    return page;
}

const wxString& DeviceHome() {
    return g_deviceHome;
}

const wxString& QuietHome() {
    return g_quietHome;
}

AlsaTestDevices& TestDevices() {
    return *g_devices;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Outlives every player: the last Pa_Terminate comes with the last window.
    AlsaTestDevices devices;
    g_devices = &devices;
    wxGetEnv("HOME", &g_deviceHome);
    g_quietHome = MakeFolder("kivquiet");
    wxSetEnv("XDG_DATA_HOME", g_deviceHome + "/.local/share");
    wxSetEnv("XDG_CONFIG_HOME", g_deviceHome + "/.config");
    int result = RunGuiTests(argc, argv, new KivTestApp);
    wxFileName::Rmdir(g_quietHome, wxPATH_RMDIR_RECURSIVE);
    return result;
}
