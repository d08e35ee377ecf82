/*
 * Opens the main window at 1100 by 820, then, once the event loop runs, writes the demo recording
 * to a temporary file, shows it, lets the subclass take its picture, removes the file and quits.
 */
#include "DemoApp.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include "DemoRecording.h"
#include "KivMainPage.h"

KivApp& wxGetApp() {
    return *static_cast<KivApp*>(wxApp::GetInstance());
}

bool DemoApp::OnInit() {
    if (argc < 2) {
        return false;
    }
    output = argv[1];
    PrepareSettings();
    page = new KivMainPage(nullptr, KivMainPage::ID_DIALOG, "Korvant", wxDefaultPosition,
                           wxSize(400, 300), KivMainPage::kStyle);
    page->SetSize(0, 0, 1100, 820);
    page->Show();
    // Run needs the main loop running, so that Settle's yields and ExitMainLoop take effect.
    CallAfter([this] { Run(); });
    return true;
}

void DemoApp::Settle(int milliseconds) {
    // Works in 10 ms steps, so 300 gives 30 yields.
    for (int waited = 0; waited < milliseconds; waited += 10) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

void DemoApp::Run() {
    Settle(300);
    const wxString audio = wxFileName::GetTempDir() + "/Korvant demo mix.wav";
    if (WriteDemoRecording(audio)) {
        ShowDemoRecording(page, audio);
        Picture();
        wxRemoveFile(audio);
    }
    page->Destroy();
    ExitMainLoop();
}
