/*
 * Runs openbox as a gtest global environment: it is started asynchronously before the first test,
 * counted as running once the root window announces a manager within 30 s, and stopped with
 * SIGTERM at the end.
 */
#include "WindowManager.h"

#include <wx/process.h>
#include <wx/utils.h>

#include "GuiTest.h"
#include "X11Windows.h"

WindowManager* WindowManager::ForTheRun() {
    return static_cast<WindowManager*>(testing::AddGlobalTestEnvironment(new WindowManager));
}

void WindowManager::SetUp() {
    pid = wxExecute("openbox --sm-disable", wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
    running = pid != 0 && PumpUntil(X11WindowManagerRunning, 30000);
}

void WindowManager::TearDown() {
    if (pid != 0) {
        wxKill(pid, wxSIGTERM);
        PumpUntil([this] { return !wxProcess::Exists(pid); }, 3000);
    }
}
