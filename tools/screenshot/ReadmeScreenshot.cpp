// Draws the README's picture: the main window with a generated stereo
// recording analysed, as a user sees it. Usage: readme_screenshot out.png
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "DemoRecording.h"
#include "KivApp.h"
#include "KivMainPage.h"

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

wxImage Capture(wxWindow* window) {
    window->Refresh();
    window->Update();
    Settle(200);
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC client(window);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

}  // namespace

class ScreenshotApp : public KivApp {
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
        CallAfter([this] { Take(); });
        return true;
    }

  private:
    void Take() {
        Settle(300);
        const wxString audio = wxFileName::GetTempDir() + "/Korvant demo mix.wav";
        if (WriteDemoRecording(audio)) {
            ShowDemoRecording(page, audio);
            Settle(500);
            Capture(page).SaveFile(output, wxBITMAP_TYPE_PNG);
            wxRemoveFile(audio);
        }
        page->Destroy();
        ExitMainLoop();
    }

    wxString output;
    KivMainPage* page = nullptr;
};

int main(int argc, char** argv) {
    wxApp::SetInstance(new ScreenshotApp);
    return wxEntry(argc, argv);
}
