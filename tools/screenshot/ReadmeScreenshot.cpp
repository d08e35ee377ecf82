// Draws the README's picture: the main window with a generated stereo
// recording analysed, as a user sees it. Usage: readme_screenshot out.png
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "DemoApp.h"
#include "KivMainPage.h"

namespace {

wxImage Capture(wxWindow* window) {
    window->Refresh();
    window->Update();
    DemoApp::Settle(200);
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC client(window);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

}  // namespace

class ScreenshotApp : public DemoApp {
  private:
    void Picture() override {
        Settle(500);
        Capture(page).SaveFile(output, wxBITMAP_TYPE_PNG);
    }
};

int main(int argc, char** argv) {
    wxApp::SetInstance(new ScreenshotApp);
    return wxEntry(argc, argv);
}
