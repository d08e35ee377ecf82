// Focus through a pane's zoom buttons, with real pointer events: the button
// hands the focus to its pane, the pane to its drawing area, and the title
// shows it in bold until the focus leaves.
#include <wx/textctrl.h>

#include <cstring>

#include "GuiTest.h"
#include "PlotFixture.h"
#include "PlotView.h"
#include "XPointer.h"
#include "zrbButton.h"

namespace {

class PlotFocus : public PlotFixture {};

int DarkPixels(const wxImage& image) {
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Dark means a channel sum below 300, which is an average below 100.
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 300;
        }
    }
    return dark;
}

TEST_F(PlotFocus, ZoomButtonGivesTheFocusToTheDrawingArea) {
    MakePane({400, 200});
    std::vector<float> values(100, -20.0f);
    AddData(values);
    pane->title = "Peak/RMS 100ms";
    // The text control sits below the pane, at y 220, so it can take the focus away from the
    // drawing area.
    auto* text = new wxTextCtrl(holder, wxID_ANY, "", wxPoint(0, 220));
    frame->Raise();
    // After the focus arrives, more events are pumped so the title has repainted before it is
    // captured.
    auto focusText = [&] {
        text->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return text->HasFocus(); }));
        PumpFor(60);
    };
    focusText();
    // The right-most 120 pixels of the header are compared.
    const wxRect title(pane->GetClientSize().x - 120, 0, 120, pane->headerHeight);
    const wxImage regular = CaptureWindow(pane).GetSubImage(title);
    for (zrbButton* button : {pane->zoomInX, pane->zoomOutY}) {
        // The click is a real pointer click at (6, 6) inside the button.
        ASSERT_TRUE(XPointer::Click(button, {6, 6}));
        EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == pane->view; }))
            << button->GetId() << " " << wxWindow::FindFocus();
        PumpFor(60);
        const wxImage bold = GrabScreen(pane).GetSubImage(title);
        // Bold must add at least a quarter more dark pixels. For example, a regular title with 400
        // dark pixels needs more than 500.
        EXPECT_GT(DarkPixels(bold), DarkPixels(regular) * 5 / 4) << button->GetId();
        focusText();
        const wxImage again = GrabScreen(pane).GetSubImage(title);
        EXPECT_EQ(DarkPixels(again), DarkPixels(regular)) << "the bold title is cleared";
        // The RGB data holds 3 bytes per pixel. An exact match shows the title returned to its
        // regular look, not merely to the same count.
        EXPECT_TRUE(memcmp(again.GetData(), regular.GetData(), title.width * title.height * 3) ==
                    0);
    }
    EXPECT_GT(pane->view->zoomX, 1.0) << "the button still zooms";
}

}  // namespace
