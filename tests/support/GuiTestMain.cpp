// Entry of the tests that need a display: starts the toolkit for real
// (under Xvfb in ./test.sh) with one active event loop for all tests.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>

#include "ModalCapture.h"
#include "TestAsserts.h"

namespace {

class TestApp : public wxApp {
  public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        return 2;
    }
    // Log messages go to stderr instead of dialogs.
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
    return result;
}
