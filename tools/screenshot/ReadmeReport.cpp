// Prints the README's page of the report: the main window with the
// generated stereo recording analysed, printed with its print tool through
// GTK's print dialog into a PDF file, as a user printing to a file does.
// Usage: readme_report out.pdf
#include <wx/filename.h>
#include <wx/utils.h>

#include "DemoRecording.h"
#include "KivApp.h"
#include "KivMainPage.h"
#include "PrintToFile.h"

KivApp& wxGetApp() {
    return *static_cast<KivApp*>(wxApp::GetInstance());
}

namespace {

void Settle(int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

}  // namespace

class ReportApp : public KivApp {
  public:
    bool OnInit() override {
        if (argc < 2) {
            return false;
        }
        output = argv[1];
        PrepareSettings();
        page = new KivMainPage(nullptr, KivMainPage::ID_DIALOG, "Korvant", wxDefaultPosition,
                               wxSize(400, 300), KivMainPage::kStyle);
        page->SetSize(0, 0, 1100, 820);
        page->Show();
        CallAfter([this] { Print(); });
        return true;
    }

    int OnExit() override { return status; }

  private:
    void Print() {
        Settle(300);
        const wxString audio = wxFileName::GetTempDir() + "/Korvant demo mix.wav";
        if (WriteDemoRecording(audio)) {
            ShowDemoRecording(page, audio);
            Settle(300);
            PrintToFile::Choose(page->printDialogData, output);
            PrintToFile::Answer answer;
            wxCommandEvent print(wxEVT_TOOL, KivMainPage::ID_PRINT);
            page->GetEventHandler()->ProcessEvent(print);
            status = answer.Printed() && wxFileExists(output) ? 0 : 1;
            wxRemoveFile(audio);
        }
        page->Destroy();
        ExitMainLoop();
    }

    wxString output;
    KivMainPage* page = nullptr;
    int status = 1;
};

int main(int argc, char** argv) {
    wxApp::SetInstance(new ReportApp);
    return wxEntry(argc, argv);
}
