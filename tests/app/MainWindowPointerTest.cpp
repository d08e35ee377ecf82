// The main window under real pointer events (xdotool on the test's own X
// server): the volume fader's track click and quick drag reach the player's
// gain, the wheel leaves the volume alone, and a zoom button passes the
// focus on to its pane's drawing area.
#include <gtest/gtest.h>

#include <cmath>

#include "AppTestSupport.h"
#include "AudioFixture.h"
#include "GuiTest.h"
#include "KivMainPage.h"
#include "MyPlotFrame.h"
#include "PlotView.h"
#include "XPointer.h"
#include "zrbButton.h"
#include "zrbFader.h"

namespace {

// Each test gets a freshly opened main page and its volume fader; the page is raised and the loop
// pumped so the pointer events from XPointer land on this window, and TearDown pumps after Destroy
// so the deferred deletion runs before the next test.
class MainWindowPointer : public testing::Test {
  protected:
    void SetUp() override {
        page = OpenMainPage();
        fader = page->fader;
        page->Raise();
        PumpFor(100);
    }
    void TearDown() override {
        page->Destroy();
        PumpFor(20);
    }

    // The player's gain once the window has handled the fader's events.
    bool GainFollows() {
        return PumpUntil([&] {
            const float db = fader->GetValueDb();
            // The minimum dB is treated as mute (gain 0); any other level maps to 10^(dB/20), so
            // -6 dB expects about 0.501 in the player, matched within 1e-5.
            const float gain = db == fader->GetMinDb() ? 0.0f : std::pow(10.0f, db / 20.0f);
            return std::fabs(page->player.gain - gain) < 1e-5f;
        });
    }

    KivMainPage* page = nullptr;
    zrbFader* fader = nullptr;
};

TEST_F(MainWindowPointer, TrackClickMovesTheVolume) {
    const wxRect track = fader->track;
    const float range = fader->maxValue - fader->minValue;
    // Clicks near the bottom, near the top and in the middle of the track; the value is expected
    // at max minus range times offset/height, so with a height of 200 an offset of 30 gives max -
    // 0.15·range.
    for (int offset : {track.height - 20, 30, track.height / 2}) {
        ASSERT_TRUE(XPointer::Click(fader, {track.x + 1, track.y + offset}));
        EXPECT_TRUE(PumpUntil([&] {
            return std::fabs(fader->value - (fader->maxValue - range * offset / track.height)) <
                   1e-5f;
        })) << offset;
        // A track click jumps the value without leaving a drag in progress.
        EXPECT_FALSE(fader->dragging);
        EXPECT_TRUE(GainFollows()) << offset;
    }
    // After the clicks the fader holds the keyboard focus.
    EXPECT_TRUE(fader->HasFocus());
}

TEST_F(MainWindowPointer, QuickDragMovesTheVolume) {
    // (6, 13) is a point inside the knob; the value's pixel before the drag is kept to measure the
    // move.
    const wxPoint knob = fader->knob->GetPosition() + wxPoint(6, 13);
    const int centre = fader->ValueToPixel(fader->value);
    // The flick goes 20 px left and 70 px down; the value's pixel is expected 70 px lower within 1
    // px, below -10 dB, with the mouse capture released.
    ASSERT_TRUE(XPointer::Flick(fader, knob, knob + wxPoint(-20, 70)));
    EXPECT_TRUE(PumpUntil([&] { return !fader->dragging; }));
    EXPECT_NEAR(fader->ValueToPixel(fader->value), centre + 70, 1);
    EXPECT_LT(fader->GetValueDb(), -10.0f);
    EXPECT_TRUE(GainFollows());
    EXPECT_FALSE(fader->HasCapture());
}

TEST_F(MainWindowPointer, WheelLeavesTheVolumeAlone) {
    const float db = fader->GetValueDb();
    int wheels = 0;
    // Both handlers only count and Skip, so the fader's own wheel handling still runs; three
    // rounds over two windows make the six events awaited before the dB is compared unchanged.
    for (wxWindow* over : {static_cast<wxWindow*>(fader), static_cast<wxWindow*>(fader->knob)}) {
        over->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent& e) {
            ++wheels;
            e.Skip();
        });
    }
    for (bool up : {true, false, true}) {
        ASSERT_TRUE(XPointer::Wheel(fader, {fader->track.x + 1, fader->track.y + 10}, up));
        ASSERT_TRUE(XPointer::Wheel(fader->knob, {6, 13}, up));
    }
    EXPECT_TRUE(PumpUntil([&] { return wheels >= 6; })) << wheels;
    EXPECT_EQ(fader->GetValueDb(), db);
}

TEST_F(MainWindowPointer, ZoomButtonFocusesItsPane) {
    AudioFixture files;
    const std::string path =
        files.Write("tone.wav", AudioFixture::Sine(440, 44100, 441000, 0.5), 2, 22050);
    // The analysis settings are set on the page before AnalyseAndDisplay runs, and the test
    // asserts that it returns 0.
    page->blockMs = 100;
    page->rmsMs = 600;
    page->averagingSec = 3;
    page->fileText->SetValue(path);
    ASSERT_EQ(page->AnalyseAndDisplay(path), 0);
    // For each pane, the zoom-in button must be on screen before it is clicked; the click must
    // then move the focus to the pane's view and raise its zoomX above 1.
    for (MyPlotFrame* pane : {page->plot2, page->plot1, page->plot3}) {
        ASSERT_TRUE(PumpUntil([&] { return pane->zoomInX->IsShownOnScreen(); }));
        ASSERT_TRUE(XPointer::Click(pane->zoomInX, {6, 6}));
        EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == pane->view; }))
            << pane->GetId() << " " << wxWindow::FindFocus();
        EXPECT_TRUE(PumpUntil([&] { return pane->view->zoomX > 1.0; }));
    }
}

}  // namespace
