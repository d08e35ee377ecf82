// The skinned button in a real window: frames drawn, hit area, clicks,
// toggle and radio groups, auto-repeat timing, keys, focus and blinking.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>

#include "ControlWindow.h"
#include "GuiTest.h"
#include "XPointer.h"
#include "zrbButton.h"

namespace {

// A strip of four 20x16 frames in four plain colours, frame 0 with a
// transparent top-left corner of 4x4.
std::vector<unsigned char> FourFramePng() {
    // SaveFile to PNG needs a registered handler; the check keeps repeated calls from adding a
    // second one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    // Four 20-pixel frames side by side, so frame f covers x from f * 20 to f * 20 + 19; frame
    // count 4 in SetImageStrip splits it back into 20x16 frames.
    wxImage image(80, 16);
    const wxColour colours[] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};
    for (int f = 0; f < 4; ++f) {
        image.SetRGB(wxRect(f * 20, 0, 20, 16), colours[f].Red(), colours[f].Green(),
                     colours[f].Blue());
    }
    // InitAlpha makes every pixel opaque first, so only x and y in 0..3 of frame 0 become
    // transparent; (3,3) is the last clear pixel and (4,3) the first opaque one.
    image.InitAlpha();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.SetAlpha(x, y, 0);
        }
    }
    // The image is encoded in memory so the buttons get PNG bytes, the same form SetImageStrip
    // takes from any other source.
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Reads only red, green and blue; alpha is ignored, which suits captured windows where
// transparency has already been blended with the parent.
wxColour PixelAt(const wxImage& image, wxPoint p) {
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

// The smallest rectangle around the white pixels: where a white label is.
wxRect WhiteBox(const wxImage& image) {
    // r starts empty and wxRect::Union with an empty rectangle takes the other one, so the result
    // stays empty when no pixel is pure white, which callers check with IsEmpty.
    wxRect r;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (PixelAt(image, {x, y}) == wxColour(255, 255, 255)) {
                r.Union(wxRect(x, y, 1, 1));
            }
        }
    }
    return r;
}

}  // namespace

// Colours print as text in failure messages.
void PrintTo(const wxColour& c, std::ostream* os) {
    *os << c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

namespace {

// Each test builds its buttons on window.panel; ControlWindow stores the events of the recorded
// types in received, in the order they reach the panel.
class ButtonTest : public testing::Test {
  protected:
    void SetUp() override {
        // Both types are recorded so Clicks counts a button's own event and the standard button
        // event alike.
        window.Record(wxEVT_SKIN_BUTTON_CLICKED);
        window.Record(wxEVT_BUTTON);
    }

    // The short pump lets the new window be shown and painted before a test reads its size or
    // captures its pixels.
    zrbButton* Make(int id = 100, wxPoint pos = wxPoint(20, 20)) {
        auto* button = new zrbButton(window.panel, id, pos);
        PumpFor(30);
        return button;
    }

    // A button with the four-colour strip.
    zrbButton* MakeColoured(int id = 100, wxPoint pos = wxPoint(20, 20)) {
        zrbButton* button = Make(id, pos);
        button->SetImageStrip(png.data(), png.size(), 4);
        PumpFor(30);
        return button;
    }

    // Counts every recorded event of both types, so a test that must tell them apart reads
    // received[i].type.
    int Clicks() const { return static_cast<int>(window.received.size()); }

    ControlWindow window;
    // A fixture member, so the bytes outlive every button that got them through SetImageStrip.
    std::vector<unsigned char> png = FourFramePng();
};

TEST_F(ButtonTest, DefaultButtonShowsFrameZeroOfTheComposedSkin) {
    zrbButton* button = Make();
    // Without a strip the button composes a default skin of 60x24 with six images.
    EXPECT_EQ(button->GetSize(), wxSize(60, 24));
    EXPECT_EQ(button->GetBestSize(), wxSize(60, 24));
    EXPECT_EQ(button->frameSize, wxSize(60, 24));
    ASSERT_NE(button->images, nullptr);
    EXPECT_EQ(button->images->GetImageCount(), 6);
    EXPECT_TRUE(button->label.empty());
    wxImage shown = CaptureWindow(button);
    wxImage frame0 = button->images->GetBitmap(0).ConvertToImage();
    // Bicubic stretching may leave the face a shade short of opaque.
    wxColour face = PixelAt(shown, {30, 12}), expected = PixelAt(frame0, {30, 12});
    EXPECT_NEAR(face.Red(), expected.Red(), 2);
    EXPECT_NEAR(face.Green(), expected.Green(), 2);
    EXPECT_NEAR(face.Blue(), expected.Blue(), 2);
    // The corner pixel of the window matches the panel colour only if the transparent part of
    // frame 0 is left unpainted.
    EXPECT_EQ(PixelAt(shown, {0, 0}), window.panel->GetBackgroundColour())
        << "transparent corner shows the parent's colour";
    // The hit area is frame 0's opaque shape.
    EXPECT_FALSE(button->hitRegion.Contains(0, 0));
    EXPECT_TRUE(button->hitRegion.Contains(30, 12));
}

TEST_F(ButtonTest, ImageStripSetsSizeFramesAndHitArea) {
    zrbButton* button = MakeColoured();
    // Size and minimum size become one frame of the strip, 20 by 16.
    EXPECT_EQ(button->GetSize(), wxSize(20, 16));
    EXPECT_EQ(button->GetMinSize(), wxSize(20, 16));
    EXPECT_EQ(button->images->GetImageCount(), 4);
    EXPECT_FALSE(button->hitRegion.Contains(3, 3));
    EXPECT_TRUE(button->hitRegion.Contains(4, 3));
    // (10,8) is the middle of a 20x16 frame; red there is frame 0 of the strip.
    EXPECT_EQ(PixelAt(CaptureWindow(button), {10, 8}), wxColour(200, 0, 0));

    // An undecodable strip leaves no frames; presses are ignored.
    const unsigned char junk[] = {9, 9, 9};
    // Three bytes are no PNG, so decoding fails and the button drops its frames: frameSize zero
    // and no image list, which also leaves nothing to hit.
    button->SetImageStrip(junk, sizeof junk, 4);
    EXPECT_EQ(button->frameSize, wxSize(0, 0));
    EXPECT_EQ(button->images, nullptr);
}

TEST_F(ButtonTest, BitmapStripWithMaskColourExcludesMaskedPixels) {
    zrbButton* button = Make();
    // 40x10 with four frames gives 10x10 frames; the black 6x6 square at (2,2) lies in frame 0
    // only, everything else is white.
    wxBitmap strip(40, 10, 24);
    {
        wxMemoryDC dc(strip);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(2, 2, 6, 6);
    }
    // A 24-bit bitmap has no alpha, so the shape can come only from the white mask colour.
    ASSERT_FALSE(strip.HasAlpha());
    button->SetBitmapStrip(strip, 4, *wxWHITE);
    EXPECT_EQ(button->frameSize, wxSize(10, 10));
    // (4,4) is inside the black square; (0,0) and (9,9) are white corners of frame 0 and must fall
    // outside.
    EXPECT_TRUE(button->hitRegion.Contains(4, 4));
    EXPECT_FALSE(button->hitRegion.Contains(0, 0));
    EXPECT_FALSE(button->hitRegion.Contains(9, 9));
}

TEST_F(ButtonTest, PressDrawsPressedFrameAndReleaseClicks) {
    zrbButton* button = MakeColoured(101);
    window.Press(button, {10, 8});
    // State 1 is the pressed look; the capture keeps mouse events coming to the button until the
    // release.
    EXPECT_EQ(button->state, 1);
    EXPECT_TRUE(button->HasCapture());
    // Green is frame 1 of the strip, the pressed frame.
    EXPECT_EQ(PixelAt(CaptureWindow(button), {10, 8}), wxColour(0, 200, 0));
    EXPECT_EQ(Clicks(), 0) << "a plain button clicks on release";
    window.Release(button, {10, 8});
    ASSERT_EQ(Clicks(), 1);
    EXPECT_EQ(window.received[0].type, wxEVT_SKIN_BUTTON_CLICKED);
    EXPECT_EQ(window.received[0].id, 101);
    // A button that is not a toggle sends 0 as the event's integer.
    EXPECT_EQ(window.received[0].integer, 0);
    EXPECT_EQ(button->state, 0);
    EXPECT_FALSE(button->HasCapture());
}

TEST_F(ButtonTest, PressesOutsideTheShapeOrReleasedOutsideDoNotClick) {
    zrbButton* button = MakeColoured();
    // Toggle is set so that a wrong click would show as a changed value as well.
    button->toggle = true;
    // (1,1) lies in the transparent 4x4 corner of frame 0, outside the hit area, so the press
    // takes no capture.
    window.Click(button, {1, 1});  // transparent corner
    EXPECT_EQ(button->state, 0);
    EXPECT_FALSE(button->HasCapture());
    window.Press(button, {10, 8});
    // (60,60) is outside the 20x16 button: the press is cancelled, no event goes out and a toggle
    // keeps its value.
    window.Release(button, {60, 60});  // outside the button
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(button->value);
    EXPECT_EQ(button->state, 0);
    EXPECT_FALSE(button->HasCapture());
}

TEST_F(ButtonTest, ClickOnPressSendsOneClick) {
    zrbButton* button = MakeColoured();
    button->clickOnPress = true;
    // With clickOnPress the event goes at once on the press and the button takes no capture, so
    // there is nothing left for the release to finish.
    window.Press(button, {10, 8});
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(button->HasCapture());
    window.Release(button, {10, 8});
    EXPECT_EQ(Clicks(), 1) << "the release after a click on press is no second click";
    // The same button as a toggle: the flip and its event both come from the press.
    button->toggle = true;
    window.Click(button, {10, 8});
    ASSERT_EQ(Clicks(), 2);
    EXPECT_EQ(window.received[1].integer, 1) << "a toggle button flips on the press";
    EXPECT_TRUE(button->value);
}

TEST_F(ButtonTest, ToggleFlipsAndSendsTheNewValue) {
    zrbButton* button = MakeColoured();
    button->toggle = true;
    window.Click(button, {10, 8});
    window.Click(button, {10, 8});
    window.Click(button, {10, 8});
    ASSERT_EQ(Clicks(), 3);
    // Each event carries the value after the flip: 1, 0, 1 for three clicks from off.
    EXPECT_EQ(window.received[0].integer, 1);
    EXPECT_EQ(window.received[1].integer, 0);
    EXPECT_EQ(window.received[2].integer, 1);
    EXPECT_TRUE(button->value);
    EXPECT_EQ(PixelAt(CaptureWindow(button), {10, 8}), wxColour(0, 200, 0))
        << "a set toggle button shows the pressed frame";
}

// Three toggle buttons in group 7 at x 20, 60 and 100 on the same panel.
TEST_F(ButtonTest, RadioGroupReleasesTheOthersAndForgetsDestroyedButtons) {
    zrbButton* a = MakeColoured(201, {20, 20});
    zrbButton* b = MakeColoured(202, {60, 20});
    zrbButton* c = MakeColoured(203, {100, 20});
    for (zrbButton* button : {a, b, c}) {
        button->toggle = true;
        button->SetGroup(7);
    }
    // SetValue sends no event: the three clicks counted below are a, b and b again.
    c->SetValue(true);
    window.Click(a, {10, 8});
    EXPECT_TRUE(a->value);
    EXPECT_FALSE(c->value) << "a button set by code is released too";
    window.Click(b, {10, 8});
    EXPECT_FALSE(a->value);
    EXPECT_TRUE(b->value);
    // The second click on b still sends an event, with 1, although the value stays set.
    window.Click(b, {10, 8});
    EXPECT_TRUE(b->value) << "a grouped button cannot be switched off";
    ASSERT_EQ(Clicks(), 3);
    EXPECT_EQ(window.received[2].integer, 1);

    // A destroyed member is never reached again (ASan would catch it).
    b->SetValue(true);
    delete a;
    delete b;
    window.Click(c, {10, 8});
    EXPECT_TRUE(c->value);
    // Leaving the group makes it a plain toggle again.
    c->SetGroup(-1);
    window.Click(c, {10, 8});
    EXPECT_FALSE(c->value);
}

TEST_F(ButtonTest, GroupSetAsMemberIsHonoured) {
    zrbButton* a = MakeColoured(201, {20, 20});
    zrbButton* b = MakeColoured(202, {60, 20});
    b->toggle = true;
    // b is set while it has no group, before the group field is written directly below without
    // SetGroup.
    b->SetValue(true);  // before it has a group
    for (zrbButton* button : {a, b}) {
        button->toggle = true;
        button->group = 2;
    }
    window.Click(a, {10, 8});
    EXPECT_TRUE(a->value);
    EXPECT_FALSE(b->value) << "released though never registered by a call";
    // Moving b to group 5 means its click must not reach a, still in group 2.
    b->group = 5;
    window.Click(b, {10, 8});
    EXPECT_TRUE(a->value) << "another group now";
}

TEST_F(ButtonTest, SameGroupIdUnderOtherParentsIsAnotherGroup) {
    // A second panel inside window.panel, so b has another parent than a.
    auto* otherPanel = new wxPanel(window.panel, wxID_ANY, wxPoint(200, 100), wxSize(100, 60));
    zrbButton* a = MakeColoured(201, {20, 20});
    // b is built here because the fixture helpers always put buttons on window.panel.
    auto* b = new zrbButton(otherPanel, 202, wxPoint(10, 10));
    b->SetImageStrip(png.data(), png.size(), 4);
    for (zrbButton* button : {a, b}) {
        button->toggle = true;
        button->SetGroup(1);
    }
    b->SetValue(true);
    window.Click(a, {10, 8});
    EXPECT_TRUE(a->value);
    EXPECT_TRUE(b->value);
}

TEST_F(ButtonTest, AutoRepeatFollowsTheDelayTable) {
    zrbButton* button = MakeColoured();
    button->autoRepeat = true;
    std::vector<int> delays;
    // Records repeatDelay at each click, the interval then in force; Skip lets the panel's other
    // handlers, the recorder among them, see the event too.
    window.panel->Bind(wxEVT_SKIN_BUTTON_CLICKED,
                       [&](wxCommandEvent& e) { delays.push_back(button->repeatDelay), e.Skip(); });
    // Each expiry of the button's timer, seen before the button handles it:
    // the clicks sent up to then (handled first), the interval that ran out.
    struct Expiry {
        int clicks;
        int interval;
        long ms;
    };
    std::vector<Expiry> expiries;
    button->Bind(wxEVT_TIMER, [&](wxTimerEvent& e) {
        // Deliver runs queued clicks first, so Clicks() counts every click sent before this
        // expiry.
        window.Deliver();
        expiries.push_back({Clicks(), button->timer.GetInterval(), window.clock.Time()});
        e.Skip();
    });
    // Stays -1 until the left-down handler runs; the press time comes from the same clock as the
    // expiry times.
    long pressed = -1;
    button->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) {
        pressed = window.clock.Time();
        e.Skip();
    });
    window.Press(button, {10, 8});
    // 43 expiries give the 44 clicks that reach the last step of the table;
    // however late a loaded machine lets them come.
    ASSERT_TRUE(PumpUntil([&] { return expiries.size() >= 43; }, 60000));
    // The button goes up while the timer is still running; Deliver then handles the clicks already
    // queued.
    window.Up();
    window.Deliver();
    const int count = Clicks();
    EXPECT_FALSE(button->timer.IsRunning()) << "the release stops the clicks";
    // The press gives one click and the 43 expiries one each, so at least 44.
    ASSERT_GE(count, 44);
    // The interval that ran out before expiry k: the first repeat waits
    // 500 ms, then 10 at 150 ms, 10 at 100 ms, 20 at 50 ms, then 20 ms.
    auto nominal = [](std::size_t k) {
        // Worked cases: k 0 gives 500, k 1 to 10 give 150, k 15 gives 100, k 30 gives 50, k 42
        // gives 20.
        return k == 0 ? 500 : k <= 10 ? 150 : k <= 20 ? 100 : k <= 40 ? 50 : 20;
    };
    for (std::size_t k = 0; k < expiries.size(); ++k) {
        // Before expiry 0 only the press click exists, before expiry 5 six clicks.
        EXPECT_EQ(expiries[k].clicks, static_cast<int>(k) + 1)
            << "one click on the press and one per expiry, before expiry " << k;
        EXPECT_EQ(expiries[k].interval, nominal(k)) << "before expiry " << k;
        // Timers are never early (the stop watch counts whole milliseconds).
        const long since = expiries[k].ms - (k == 0 ? pressed : expiries[k - 1].ms);
        EXPECT_GE(since, nominal(k) - 1) << "before expiry " << k;
    }
    // The interval in force when each click was handled.
    EXPECT_EQ(delays[1], 150);
    EXPECT_EQ(delays[11], 100);
    EXPECT_EQ(delays[21], 50);
    EXPECT_EQ(delays[41], 20);
    // Ten 20 ms intervals fit in 200 ms, so a timer still running would have added clicks.
    PumpFor(200);
    EXPECT_EQ(Clicks(), count) << "the release stops the clicks";
}

TEST_F(ButtonTest, AutoRepeatPausesOutsideAndResumesAtTheIntervalReached) {
    zrbButton* button = MakeColoured();
    button->autoRepeat = true;
    window.Press(button, {10, 8});
    // Four clicks are the press and three expiries, so the 150 ms stage has been reached.
    ASSERT_TRUE(PumpUntil([&] { return Clicks() >= 4; }, 30000));
    // (80,80) is outside the button while it is still held: the timer stops but the press goes on.
    window.MoveTo(button, {80, 80});
    window.Deliver();
    int paused = Clicks();
    EXPECT_FALSE(button->timer.IsRunning());
    // 400 ms is longer than the 150 ms interval, so a running timer would have clicked.
    PumpFor(400);
    EXPECT_EQ(Clicks(), paused);
    window.MoveTo(button, {10, 8});
    EXPECT_TRUE(button->timer.IsRunning());
    // Coming back over the button restarts the timer at the interval already reached, not at the
    // first 500 ms delay.
    EXPECT_EQ(button->timer.GetInterval(), 150) << "not restarted at 500 ms";
    ASSERT_TRUE(PumpUntil([&] { return Clicks() > paused; }, 30000));
    EXPECT_EQ(button->repeatDelay, 150);
    window.Up();
}

TEST_F(ButtonTest, LostCaptureEndsTheAutoRepeatPress) {
    zrbButton* button = MakeColoured();
    button->autoRepeat = true;
    window.Press(button, {10, 8});
    ASSERT_TRUE(PumpUntil([&] { return Clicks() >= 2; }, 30000));
    // The capture loss is built by hand and handed to the button's own handler, as when another
    // window takes the mouse.
    wxMouseCaptureLostEvent lost(button->GetId());
    lost.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(lost);
    window.Deliver();
    const int clicks = Clicks();
    PumpFor(400);
    EXPECT_EQ(Clicks(), clicks) << "no clicks once the press is lost";
    EXPECT_FALSE(button->timer.IsRunning());
    EXPECT_FALSE(button->HasCapture());
    EXPECT_EQ(button->state, 0);
    // Red is frame 0: the button no longer shows the pressed frame.
    EXPECT_EQ(PixelAt(CaptureWindow(button), {10, 8}), wxColour(200, 0, 0));
    // The release after the loss must not count as the end of a press.
    window.Up();
    window.Deliver();
    EXPECT_EQ(Clicks(), clicks);
}

TEST_F(ButtonTest, DisablingAHeldButtonEndsThePress) {
    zrbButton* button = MakeColoured();
    button->autoRepeat = true;
    window.Press(button, {10, 8});
    ASSERT_TRUE(button->HasCapture());
    // Disabled while it holds the capture and its repeat timer.
    button->Enable(false);
    window.Release(button, {10, 8});
    window.Deliver();
    const int clicks = Clicks();
    // 700 ms covers the first 500 ms delay, so a timer left running would have clicked.
    PumpFor(700);
    EXPECT_EQ(Clicks(), clicks) << "a disabled button sends no clicks";
    EXPECT_EQ(wxWindow::GetCapture(), nullptr) << "the mouse is free again";
    EXPECT_EQ(button->state, 0);
}

TEST_F(ButtonTest, StartAndStopRepeatFromCode) {
    zrbButton* button = MakeColoured();
    button->StartRepeat();
    // Without autoRepeat StartRepeat does nothing.
    EXPECT_FALSE(button->timer.IsRunning()) << "only auto-repeat buttons repeat";
    button->autoRepeat = true;
    button->StartRepeat();
    EXPECT_TRUE(button->timer.IsRunning());
    // Waits up to 2000 ms for two clicks, beyond the first 500 ms delay.
    ASSERT_TRUE(PumpUntil([&] { return Clicks() >= 2; }, 2000));
    button->StopRepeat();
    EXPECT_FALSE(button->timer.IsRunning());
}

TEST_F(ButtonTest, StandardEventAndSynchronousDelivery) {
    zrbButton* button = MakeColoured(300);
    button->standardEvent = true;
    window.Click(button, {10, 8});
    ASSERT_EQ(Clicks(), 1);
    // standardEvent sends wxEVT_BUTTON with the button's id instead of the button's own event
    // type.
    EXPECT_EQ(window.received[0].type, wxEVT_BUTTON);
    EXPECT_EQ(window.received[0].id, 300);

    button->standardEvent = false;
    // Queued by default: the event is handled only once the event loop runs.
    button->SendClickEvent();
    EXPECT_EQ(Clicks(), 1) << "queued: handled after the sender returns";
    PumpFor(20);
    EXPECT_EQ(Clicks(), 2);
    button->synchronous = true;
    button->SendClickEvent();
    EXPECT_EQ(Clicks(), 3) << "synchronous: handled at once";
}

// A handler run at once may destroy the button (ASan watches what follows).
TEST_F(ButtonTest, SynchronousHandlerMayDestroyTheButton) {
    // The three paths that send a click: release, press with clickOnPress, and the space key; ids
    // 400 to 402 give each run its own button.
    enum How { kRelease, kPress, kSpace };
    for (How how : {kRelease, kPress, kSpace}) {
        zrbButton* button = MakeColoured(400 + how);
        button->synchronous = true;
        button->toggle = true;
        button->clickOnPress = how == kPress;
        bool destroyed = false;
        // Checks the id so only this run's button is deleted.
        auto destroy = [&](wxCommandEvent& e) {
            if (e.GetId() == 400 + how) {
                delete button;
                destroyed = true;
            }
        };
        // Unbound after each run because the handler holds references to this run's local button
        // and flag.
        window.panel->Bind(wxEVT_SKIN_BUTTON_CLICKED, destroy);
        if (how == kSpace) {
            ASSERT_TRUE(window.Focus(button));
            // The key's release finds no window with the focus: wait for
            // the handler instead.
            wxUIActionSimulator().Char(WXK_SPACE);
            PumpUntil([&] { return destroyed; }, 30000);
        } else {
            window.Click(button, {10, 8});
        }
        window.panel->Unbind(wxEVT_SKIN_BUTTON_CLICKED, destroy);
        EXPECT_TRUE(destroyed) << how;
    }
}

TEST_F(ButtonTest, SetValueRepaintsOnlyOnChange) {
    zrbButton* button = MakeColoured();
    int paints = 0;
    button->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) { ++paints, e.Skip(); });
    // Lets the paints from creation and skinning pass before counting starts.
    PumpFor(50);
    paints = 0;
    // The value is already false, so no repaint may follow within 80 ms.
    button->SetValue(false);
    PumpFor(80);
    EXPECT_EQ(paints, 0);
    button->SetValue(true);
    PumpUntil([&] { return paints > 0; }, 1000);
    EXPECT_GT(paints, 0);
}

TEST_F(ButtonTest, DisabledSetToggleShowsDisabledOnFrameAndShiftedLabel) {
    zrbButton* button = MakeColoured();
    button->toggle = true;
    button->SetValue(true);
    button->SetLabel("H");
    button->colDisabled = wxColour(255, 255, 255);
    // Enable returns false when the state would not change.
    EXPECT_FALSE(button->Enable(true)) << "already enabled: nothing to do";
    button->Enable(false);
    wxImage on = CaptureWindow(button);
    // (18,2) is near the right edge, away from the label; yellow is frame 3 of the strip.
    EXPECT_EQ(PixelAt(on, {18, 2}), wxColour(200, 200, 0)) << "imgDisabledOn";
    // The same with the value cleared and both disabled slots alike: the
    // label moves one pixel right and down when the value is set.
    button->imgDisabledOn = button->imgDisabled;
    wxImage withValue = CaptureWindow(button);
    button->SetValue(false);
    wxImage without = CaptureWindow(button);
    wxRect shifted = WhiteBox(withValue), plain = WhiteBox(without);
    ASSERT_FALSE(plain.IsEmpty()) << "label drawn in colDisabled";
    EXPECT_EQ(shifted.GetTopLeft(), plain.GetTopLeft() + wxPoint(1, 1));
    button->Enable(true);
    // Enabled again with the value still off: red, frame 0.
    EXPECT_EQ(PixelAt(CaptureWindow(button), {18, 2}), wxColour(200, 0, 0));
}

TEST_F(ButtonTest, LabelIsCentredOrPlacedLeft) {
    zrbButton* button = Make();
    button->colNormal = wxColour(255, 255, 255);
    button->SetLabel("H");
    wxRect centred = WhiteBox(CaptureWindow(button));
    ASSERT_FALSE(centred.IsEmpty());
    // The white label's centre must lie within 2 pixels of the 60x24 button's centre at (30,12).
    EXPECT_NEAR(centred.x + centred.width / 2.0, 30, 2);
    EXPECT_NEAR(centred.y + centred.height / 2.0, 12, 2);
    button->leftLabel = true;
    wxRect left = WhiteBox(CaptureWindow(button));
    // With leftLabel the label starts 8 to 11 pixels from the left edge at the same height.
    EXPECT_GE(left.x, 8);
    EXPECT_LT(left.x, 12);
    EXPECT_EQ(left.y, centred.y);
}

TEST_F(ButtonTest, PassiveButtonShowsItsImageAndIgnoresInput) {
    zrbButton* button = MakeColoured();
    button->passive = true;
    // Frame 3 is yellow; a passive button shows it whatever its state.
    button->passiveImage = 3;
    EXPECT_EQ(PixelAt(CaptureWindow(button), {10, 8}), wxColour(200, 200, 0));
    window.Click(button, {10, 8});
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(button->state, 0);
    button->SetFocus();
    // The pump gives a granted focus time to arrive before checking it was refused.
    PumpFor(100);
    EXPECT_FALSE(button->HasFocus());
}

TEST_F(ButtonTest, FocusableButtonTakesSpaceAndTab) {
    zrbButton* button = MakeColoured();
    button->imgFocus = 3;
    // A second focusable window on the panel, so Tab has somewhere to go.
    wxWindow* next = new wxPanel(window.panel, wxID_ANY, wxPoint(200, 200), wxSize(20, 20));
    (void)next;
    int navigations = 0;
    bool forward = false;
    // The handler does not Skip, so the navigation stops here and is counted once.
    window.panel->Bind(wxEVT_NAVIGATION_KEY, [&](wxNavigationKeyEvent& e) {
        ++navigations;
        forward = e.GetDirection() && e.IsFromTab();
    });
    ASSERT_TRUE(window.Focus(button));
    // Yellow at the face centre means the focus frame 3 is drawn over frame 0.
    EXPECT_EQ(PixelAt(CaptureWindow(button), {10, 8}), wxColour(200, 200, 0))
        << "the focus overlay is drawn over the face";
    window.KeyDown(WXK_SPACE);
    // Two key-downs sent straight to the button, as auto-repeat of a held key gives; with the real
    // down that makes three.
    for (int repeat = 0; repeat < 2; ++repeat) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_SPACE;
        key.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(key);
        PumpFor(30);
    }
    window.KeyUp(WXK_SPACE);
    window.Deliver();
    EXPECT_EQ(Clicks(), 3) << "one click per key-down";
    window.Type(WXK_TAB);
    // One Tab makes one navigation event, forward and marked as from Tab.
    EXPECT_EQ(navigations, 1);
    EXPECT_TRUE(forward);
}

TEST_F(ButtonTest, TabMovesTheFocusAlongTheControls) {
    zrbButton* first = MakeColoured(101, {20, 20});
    zrbButton* second = MakeColoured(102, {60, 20});
    ASSERT_TRUE(window.Focus(first));
    window.Type(WXK_TAB);
    // Prints the window holding the focus when the wait fails.
    EXPECT_TRUE(PumpUntil([&] { return second->HasFocus(); }, 30000)) << wxWindow::FindFocus();
    window.Type(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return first->HasFocus(); }, 30000)) << wxWindow::FindFocus();
}

// A press gives the focus to the parent, whoever had it; with real pointer
// events too, as GTK delivers them.
TEST_F(ButtonTest, NotFocusableButtonHandsTheFocusToItsParent) {
    // The text control holds the focus before each press; holder is a plain window between panel
    // and button.
    auto* text = new wxTextCtrl(window.panel, wxID_ANY, "", wxPoint(200, 20));
    auto* holder = new wxWindow(window.panel, wxID_ANY, wxPoint(20, 80), wxSize(100, 60));
    auto* button = new zrbButton(holder, 100, wxPoint(10, 10));
    button->SetImageStrip(png.data(), png.size(), 4);
    button->focusable = false;
    PumpFor(30);
    // The same press twice: from wxUIActionSimulator, then as real X pointer events.
    for (bool real : {false, true}) {
        ASSERT_TRUE(window.Focus(text));
        if (real) {
            ASSERT_TRUE(XPointer::Click(button, {10, 8}));
        } else {
            window.Click(button, {10, 8});
        }
        EXPECT_TRUE(PumpUntil([&] { return holder->HasFocus(); }))
            << real << " " << wxWindow::FindFocus();
        EXPECT_FALSE(button->HasFocus());
    }
    // Each of the two presses sent one click.
    EXPECT_TRUE(PumpUntil([&] { return Clicks() == 2; }));
}

TEST_F(ButtonTest, NotFocusableButtonNeverKeepsTheFocusNorTakesKeys) {
    zrbButton* button = MakeColoured();
    button->focusable = false;
    // The pump gives a granted focus time to arrive.
    button->SetFocus();
    PumpFor(150);
    EXPECT_FALSE(button->HasFocus()) << wxWindow::FindFocus();
    window.Click(button, {10, 8});
    EXPECT_FALSE(button->HasFocus());
    EXPECT_EQ(Clicks(), 1);
    // A space typed now goes to whatever has the focus, never this button, so no click is added.
    window.Type(WXK_SPACE);
    window.Deliver();
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonTest, HoverIsShownUntilThePointerLeaves) {
    zrbButton* button = MakeColoured();
    button->hoverEnabled = true;
    // Two moves: the first brings the entry, the second a motion inside.
    window.MoveTo(button, {10, 8});
    window.MoveTo(button, {11, 9});
    EXPECT_TRUE(button->hoverShown);
    // (80,80) is outside the button, so leaving clears the hover look.
    window.MoveTo(button, {80, 80});
    EXPECT_FALSE(button->hoverShown);
}

TEST_F(ButtonTest, BlinkAlternatesAndIsRefusedForAutoRepeat) {
    zrbButton* button = MakeColoured();
    // Blinking uses the button's timer, alternating with image 3.
    button->Blink(true, 3);
    EXPECT_TRUE(button->timer.IsRunning());
    EXPECT_EQ(button->blinkImage, 3);
    bool phase = button->blinkPhase;
    // Waits up to 1500 ms for blinkPhase to flip at least once.
    ASSERT_TRUE(PumpUntil([&] { return button->blinkPhase != phase; }, 1500));
    button->Blink(false, 3);
    EXPECT_FALSE(button->timer.IsRunning());
    zrbButton* repeating = MakeColoured(101, {80, 20});
    repeating->autoRepeat = true;
    // An auto-repeat button needs its timer for repeats, so Blink does not start it.
    repeating->Blink(true, 2);
    EXPECT_FALSE(repeating->timer.IsRunning());
}

TEST_F(ButtonTest, ResetRestoresTheDefaults) {
    zrbButton* button = MakeColoured();
    button->toggle = true;
    button->SetGroup(3);
    button->repeatDelay0 = 7;
    button->SetLabel("x");
    // Reset clears toggle, group, repeat delay, label and frames at once.
    button->Reset();
    EXPECT_FALSE(button->toggle);
    EXPECT_EQ(button->group, -1);
    EXPECT_EQ(button->repeatDelay0, 150);
    EXPECT_TRUE(button->label.empty());
    EXPECT_EQ(button->images, nullptr);
    window.Click(button, {10, 8});
    // With no frames there is no hit area, so a press finds nothing to hit.
    EXPECT_EQ(Clicks(), 0) << "no frames, no hit area";
}

TEST_F(ButtonTest, SkinFlagsAndColoursAreTakenOver) {
    zrbButton* button = Make();
    ButtonSkin skin;
    std::vector<unsigned char> bytes = FourFramePng();
    skin.templateData = bytes.data();
    skin.templateSize = static_cast<int>(bytes.size());
    skin.templateFrames = 4;
    // A zero target size keeps the button's present 60x24, so the four template frames are scaled
    // to it.
    skin.targetSize = wxSize(0, 0);  // the button's present size
    skin.focusable = false;
    skin.standardEvent = true;
    skin.useColours = true;
    skin.colHover = wxColour(1, 2, 3);
    button->SetSkin(skin);
    EXPECT_EQ(button->frameSize, wxSize(60, 24));
    EXPECT_EQ(button->images->GetImageCount(), 4);
    EXPECT_FALSE(button->focusable);
    EXPECT_TRUE(button->standardEvent);
    EXPECT_EQ(button->colHover, wxColour(1, 2, 3));
    // colPressed was never set here, so the button takes the skin's default.
    EXPECT_EQ(button->colPressed, skin.colPressed);
}

}  // namespace
