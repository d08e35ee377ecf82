/*
 * Starts the toolkit on the given application, routes logs, assertions and modal dialogs to the
 * test framework, and runs all tests inside one activated GUI event loop before shutting down in
 * reverse order.
 */
#include "GuiTestEntry.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>

#include "ModalCapture.h"
#include "TestAsserts.h"

int RunGuiTests(int argc, char** argv, wxApp* app) {
    wxApp::SetInstance(app);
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
        // Events left queued by the last test are handled while the loop is still active, before
        // OnExit and cleanup.
        wxTheApp->ProcessPendingEvents();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
