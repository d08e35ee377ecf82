// Prints the README's page of the report: the main window with the
// generated stereo recording analysed, printed with its print tool through
// GTK's print dialog into a PDF file, as a user printing to a file does.
// Usage: readme_report out.pdf
#include <wx/filename.h>

#include "DemoApp.h"
#include "KivMainPage.h"
#include "PrintToFile.h"

class ReportApp : public DemoApp {
  public:
    int OnExit() override { return status; }

  private:
    void Picture() override {
        Settle(300);
        PrintToFile::Choose(page->printDialogData, output);
        PrintToFile::Answer answer;
        wxCommandEvent print(wxEVT_TOOL, KivMainPage::ID_PRINT);
        page->GetEventHandler()->ProcessEvent(print);
        status = answer.Printed() && wxFileExists(output) ? 0 : 1;
    }

    int status = 1;
};

int main(int argc, char** argv) {
    wxApp::SetInstance(new ReportApp);
    return wxEntry(argc, argv);
}
