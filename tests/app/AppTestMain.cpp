// Entry of the main window tests: the toolkit runs for real, as in the
// other GUI tests, but its application object is the program's own, so the
// window reaches its settings the way it does in the program. HOME is a
// fresh folder whose ALSA configuration defines one playback device.
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "AppTestSupport.h"
#include "ModalCapture.h"
#include "TestAsserts.h"

KivApp& wxGetApp() {
    return *static_cast<KivApp*>(wxApp::GetInstance());
}

namespace {

wxString g_deviceHome;
wxString g_quietHome;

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

const char* const kTestDeviceName = "korvanttest";

const wxString& DeviceHome() {
    return g_deviceHome;
}

const wxString& QuietHome() {
    return g_quietHome;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    g_deviceHome = MakeFolder("kivhome");
    g_quietHome = MakeFolder("kivquiet");
    {
        wxFFile rc(g_deviceHome + "/.asoundrc", "w");
        rc.Write(wxString::Format("pcm.%s {\n  type asym\n  playback.pcm \"null\"\n}\n",
                                  kTestDeviceName));
    }
    wxSetEnv("HOME", g_deviceHome);
    wxSetEnv("XDG_DATA_HOME", g_deviceHome + "/.local/share");
    wxSetEnv("XDG_CONFIG_HOME", g_deviceHome + "/.config");
    wxApp::SetInstance(new KivTestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        return 2;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    InstallAssertFailureHandler();
    InstallModalDialogHook();
    int result;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        result = RUN_ALL_TESTS();
        wxTheApp->ProcessPendingEvents();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(g_deviceHome, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Rmdir(g_quietHome, wxPATH_RMDIR_RECURSIVE);
    return result;
}
