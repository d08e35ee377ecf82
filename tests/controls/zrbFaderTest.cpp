// The fader in a real window: layout and dB mapping, keys, mouse, groups,
// the group menu, the drawn track and focus frame, and the guards against
// degenerate sizes and ranges.
#include <gtest/gtest.h>

#include <wx/timer.h>
#include <wx/uiaction.h>

#include <array>
#include <cmath>

#include "ControlWindow.h"
#include "GuiTest.h"
#include "XPointer.h"
#include "zrbFader.h"

namespace {

// One record per change event, holding the fields the tests check. The event object is only
// compared against fader pointers and never dereferenced, so it may outlive the fader it names.
struct Change {
    int id;
    int integer;
    int scaleMode;
    float gain;
    float db;
    float dbChange;
    wxObject* object;
};

// Builds the colour from red, green and blue only, so it compares equal to colours made from three
// components whatever the image's alpha.
wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

}  // namespace

// Google Test picks this up by argument-dependent lookup to print colours in failure messages as
// CSS text instead of raw bytes.
void PrintTo(const wxColour& c, std::ostream* os) {
    *os << c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

namespace {

// Each test gets a fresh ControlWindow. Every change event the faders send reaches the handler
// bound in SetUp, which appends it to changes. Because changes is declared before window, it is
// destroyed after it.
class FaderTest : public testing::Test {
  protected:
    void SetUp() override {
        // Bound on the panel rather than on each fader, so faders made later in a test are
        // recorded too. This relies on the faders' events travelling up to their parent.
        window.panel->Bind(wxEVT_FADER_CHANGED, [this](wxzrbFaderEvent& e) {
            changes.push_back(
                {e.GetId(), e.GetInt(), e.scaleMode, e.gain, e.db, e.dbChange, e.GetEventObject()});
        });
    }

    // Pumping 30 ms lets the new fader be shown and laid out, so track, knob and size are settled
    // before a test reads them.
    zrbFader* Make(wxWindowID id = 10038, wxSize size = wxDefaultSize, wxPoint pos = {20, 20}) {
        auto* fader = new zrbFader(window.panel, id, pos, size);
        fader->SetBackgroundColour(wxColour(90, 100, 110));
        PumpFor(30);
        return fader;
    }

    // Three faders side by side, each added to the list.
    std::array<zrbFader*, 3> MakeListed(FaderList& list) {
        // The ids 1, 2 and 3 let a test tell from the recorded events which fader sent each one.
        // The faders sit 60 px apart so they do not overlap.
        std::array<zrbFader*, 3> faders = {Make(1, wxDefaultSize, {20, 20}),
                                           Make(2, wxDefaultSize, {80, 20}),
                                           Make(3, wxDefaultSize, {140, 20})};
        for (zrbFader* f : faders) {
            list.Add(f);
        }
        return faders;
    }

    // The volume fader of the main window.
    zrbFader* MakeVolume() {
        // The value is set with notification off, so a test starts with changes empty.
        // VolumeRangeInModeTwo checks that code-made changes send nothing.
        zrbFader* fader = Make();
        fader->SetRangeDb(-60, 6, 2);
        fader->SetDefaultDb(0);
        fader->SetValueDb(0, false);
        PumpFor(20);
        return fader;
    }

    // The key goes to whichever window has the focus. The 60 ms pump lets the key and any change
    // event it causes be handled before the test counts events.
    void Key(int code, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(code, modifiers);
        PumpFor(60);
    }

    std::vector<Change> changes;  // outlives the window's last events
    ControlWindow window;
};

// Worked layout for the default 39 by 200 fader. The track's x is 39-3-6-3 = 27, it is 3 px wide,
// and it runs from y 18 for 164 px. The minimum therefore maps to 18+164 = 182 and the maximum to
// 18. The 13 by 27 knob sits at x 27+1-6 = 22, so its centre column 28 is the track's middle. Its
// top at 182-13 puts its centre row on the value's pixel.
TEST_F(FaderTest, DefaultFaderLayout) {
    zrbFader* fader = Make();
    EXPECT_EQ(fader->GetSize(), wxSize(39, 200));
    EXPECT_EQ(fader->knobStyle, 2);
    EXPECT_EQ(fader->knobAlign, 1);
    ASSERT_NE(fader->knob, nullptr);
    EXPECT_EQ(fader->knob->GetId(), 23000);
    EXPECT_EQ(fader->knob->GetSize(), wxSize(13, 27));
    EXPECT_EQ(fader->track, wxRect(39 - 3 - 6 - 3, 18, 3, 164));
    EXPECT_EQ(fader->ValueToPixel(fader->minValue), 182);
    EXPECT_EQ(fader->ValueToPixel(fader->maxValue), 18);
    EXPECT_EQ(fader->knob->GetPosition(), wxPoint(27 + 1 - 6, 182 - 13));
    EXPECT_TRUE(changes.empty());
}

// Mode 2 stores levels as exp(dB/20): -60 dB gives e^-3 and +6 dB gives e^0.3. Setting the range
// clamps the value to the new minimum, which moves the knob to the bottom.
TEST_F(FaderTest, VolumeRangeInModeTwo) {
    zrbFader* fader = Make();
    fader->SetRangeDb(-60, 6, 2);
    EXPECT_FLOAT_EQ(fader->minValue, std::exp(-3.0f));
    EXPECT_FLOAT_EQ(fader->maxValue, std::exp(0.3f));
    EXPECT_FLOAT_EQ(fader->value, fader->minValue);
    EXPECT_EQ(fader->step, 1.0f);
    EXPECT_EQ(fader->fineStep, 0.1f);
    EXPECT_EQ(fader->knob->GetPosition().y + 13, 182) << "knob at the bottom";
    fader->SetValueDb(0, false);
    EXPECT_FLOAT_EQ(fader->value, 1.0f);
    EXPECT_NEAR(fader->GetValueDb(), 0.0f, 1e-5);
    EXPECT_NEAR(fader->GetMinDb(), -60.0f, 1e-4);
    EXPECT_NEAR(fader->GetMaxDb(), 6.0f, 1e-4);
    PumpFor(30);
    EXPECT_TRUE(changes.empty()) << "no change event from code";
}

// Mode 0 is the identity. Mode 1 is 10^(dB/20), so -6 dB gives 0.5012 and 20 dB gives 10. Mode 2
// is e^(dB/20), so -60 dB gives 0.0498, +6 dB gives 1.3499 and 0 dB gives 1. Each case is checked
// in both directions.
TEST_F(FaderTest, DecibelConversionsByScaleMode) {
    zrbFader* fader = Make();
    struct Case {
        int mode;
        float db;
        float value;
    };
    const Case cases[] = {
        {0, -6.0f, -6.0f},       {0, 0.5f, 0.5f},       {1, -6.0f, 0.5011872f}, {1, 20.0f, 10.0f},
        {2, -60.0f, 0.0497871f}, {2, 6.0f, 1.3498588f}, {2, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        fader->scaleMode = c.mode;
        EXPECT_NEAR(fader->DbToValue(c.db), c.value, 1e-6) << c.mode << " " << c.db;
        EXPECT_NEAR(fader->ValueToDb(c.value), c.db, 1e-4) << c.mode << " " << c.db;
    }
}

// The event's integer is the value times the integer scale, truncated: 0.5 times 1000 gives 500.
// In mode 0 the gain and dB both equal the value.
TEST_F(FaderTest, ChangeEventCarriesValueGainAndDb) {
    zrbFader* fader = Make(4242);
    fader->SetValue(0.5f, true, false);
    PumpFor(20);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].id, 4242);
    EXPECT_EQ(changes[0].integer, 500);
    EXPECT_EQ(changes[0].scaleMode, 0);
    EXPECT_FLOAT_EQ(changes[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(changes[0].db, 0.5f);
    EXPECT_EQ(changes[0].object, fader);
    fader->SetValue(0.5f, true, false);
    PumpFor(20);
    EXPECT_EQ(changes.size(), 1u) << "the same value is no change";

    // In mode 2 the gain is the usual 10^(dB/20) of the reported level.
    fader->SetRangeDb(-60, 6, 2);
    fader->SetValue(std::exp(-6.0f / 20), true, false);
    PumpFor(20);
    // Until now each event was queued and needed a pump. With synchronous set, the handler runs
    // inside SetValue, so the count is 3 with no pump. The dB change from -6 to 0 is +6.
    fader->synchronous = true;
    fader->SetValue(1.0f, true, false);
    ASSERT_EQ(changes.size(), 3u) << "synchronous: handled at once";
    EXPECT_NEAR(changes[1].db, -6.0f, 1e-4);
    EXPECT_NEAR(changes[1].gain, 0.5011872f, 1e-6);
    EXPECT_EQ(changes[1].integer, 740) << "e^-0.3 = 0.7408, truncated";
    EXPECT_NEAR(changes[2].dbChange, 6.0f, 1e-4);
}

// With the range from -60 to +6 dB, Shift+Down takes the fine step of 0.1 dB (0 to -0.1). A plain
// Up takes the full 1 dB (-0.1 to 0.9). At either end, a key that would go past it changes nothing
// and sends no event.
TEST_F(FaderTest, ArrowKeysStepInDecibels) {
    zrbFader* fader = MakeVolume();
    ASSERT_TRUE(window.Focus(fader));
    Key(WXK_DOWN, wxMOD_SHIFT);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].db, -0.1f, 1e-4);
    EXPECT_NEAR(fader->GetValueDb(), -0.1f, 1e-4);
    Key(WXK_UP);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[1].db, 0.9f, 1e-4);
    fader->SetValueDb(6, false);
    Key(WXK_UP);
    EXPECT_EQ(changes.size(), 2u) << "nothing above the top";
    EXPECT_FLOAT_EQ(fader->value, fader->maxValue);
    fader->SetValueDb(-60, false);
    Key(WXK_DOWN);
    EXPECT_EQ(changes.size(), 2u) << "nothing below the bottom";
}

// Wheel events are first fed directly to the fader and to its knob, then sent for real through X.
// Counting the real ones shows they arrived, so an unchanged 0 dB means the fader ignored them,
// not that they were lost.
TEST_F(FaderTest, WheelLeavesTheFaderAlone) {
    zrbFader* fader = MakeVolume();
    for (wxWindow* over : {static_cast<wxWindow*>(fader), static_cast<wxWindow*>(fader->knob)}) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(over);
        event.m_wheelRotation = 120;
        event.m_wheelDelta = 120;
        over->GetEventHandler()->ProcessEvent(event);
        PumpFor(20);
    }
    // Real wheel events, counted as they arrive, before the value is read.
    int wheels = 0;
    for (wxWindow* over : {static_cast<wxWindow*>(fader), static_cast<wxWindow*>(fader->knob)}) {
        over->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent& e) {
            ++wheels;
            e.Skip();
        });
    }
    // A point on the track, 10 px above its bottom end, far from the knob, which sits at 0 dB.
    const wxPoint below(fader->track.x + 1, fader->track.y + fader->track.height - 10);
    // Up and down on both the fader and the knob make the four wheel events the count waits for.
    for (bool up : {true, false}) {
        ASSERT_TRUE(XPointer::Wheel(fader, below, up));
        ASSERT_TRUE(XPointer::Wheel(fader->knob, {6, 13}, up));
    }
    EXPECT_TRUE(PumpUntil([&] { return wheels >= 4; })) << wheels;
    EXPECT_FLOAT_EQ(fader->GetValueDb(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

// In mode 0 the steps are linear in value. Up adds 0.01 (0.5 to 0.51, integer 510) and Shift+Down
// subtracts 0.001 (to 0.509, integer 509).
TEST_F(FaderTest, ArrowKeysStepLinearlyInModeZero) {
    zrbFader* fader = Make();
    fader->SetValue(0.5f, false, false);
    ASSERT_TRUE(window.Focus(fader));
    Key(WXK_UP);
    Key(WXK_DOWN, wxMOD_SHIFT);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].integer, 510);
    EXPECT_EQ(changes[1].integer, 509);
}

// Tab and Shift+Tab each reach the panel as one navigation request: GetDirection is true for
// forward and false for backward.
TEST_F(FaderTest, TabAsksTheParentToMoveOn) {
    zrbFader* fader = Make();
    int forward = 0, backward = 0;
    window.panel->Bind(wxEVT_NAVIGATION_KEY,
                       [&](wxNavigationKeyEvent& e) { (e.GetDirection() ? forward : backward)++; });
    ASSERT_TRUE(window.Focus(fader));
    Key(WXK_TAB);
    Key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(forward, 1);
    EXPECT_EQ(backward, 1);
}

// The panel's own navigation moves the focus from the first fader to the second and back again.
TEST_F(FaderTest, TabMovesTheFocusToTheNextFader) {
    zrbFader* first = Make(1, wxDefaultSize, {20, 20});
    zrbFader* second = Make(2, wxDefaultSize, {80, 20});
    ASSERT_TRUE(window.Focus(first));
    Key(WXK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return second->HasFocus(); }, 1000)) << wxWindow::FindFocus();
    Key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return first->HasFocus(); }, 1000)) << wxWindow::FindFocus();
}

// A click 3 px left of the track only takes the focus. A click one pixel below the track's top
// moves the value one pixel's share of the range down from the maximum, that is max -
// range/height.
TEST_F(FaderTest, ClickOnTheTrackJumpsBesideItOnlyFocuses) {
    zrbFader* fader = Make();
    const wxRect t = fader->track;
    window.Click(fader, {t.x - 3, t.y + 20});
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(PumpUntil([&] { return fader->HasFocus(); }, 1000));
    window.Click(fader, {t.x + 1, t.y + 1});
    ASSERT_EQ(changes.size(), 1u);
    const float range = fader->maxValue - fader->minValue;
    EXPECT_NEAR(fader->value, fader->maxValue - range / t.height, 1e-6);
}

// The press lands on the knob's centre, at (6, 13) in the 13 by 27 knob. Each pixel of pointer
// travel is worth range/height in value, even in mode 2, where that is not linear in dB. A pointer
// far above the fader clamps the value to the maximum, so the last event reports +6 dB.
TEST_F(FaderTest, DraggingTheKnobFollowsThePointerAndStopsAtTheEnds) {
    zrbFader* fader = MakeVolume();
    const wxPoint knob = fader->knob->GetPosition() + wxPoint(6, 13);
    const int height = fader->track.height;
    const float range = fader->maxValue - fader->minValue;
    const float start = fader->value;
    window.Press(fader, knob);
    EXPECT_TRUE(fader->dragging);
    window.MoveTo(fader, knob - wxPoint(0, 10));
    EXPECT_GT(fader->value, start);
    const float tenUp = fader->value;
    window.MoveTo(fader, knob - wxPoint(0, 20));
    EXPECT_NEAR(fader->value - tenUp, 10 * range / height, 1e-5) << "linear in pixels";
    window.MoveTo(fader, {knob.x, -40});
    EXPECT_FLOAT_EQ(fader->value, fader->maxValue);
    window.Release(fader, {knob.x, -40});
    EXPECT_FALSE(fader->dragging);
    EXPECT_FALSE(fader->HasCapture());
    EXPECT_GE(changes.size(), 2u);
    EXPECT_NEAR(changes.back().db, 6.0f, 1e-4);
}

// A quick drag gives GTK no motion between the press on the knob and the
// release: the release alone must carry the knob to the pointer.
TEST_F(FaderTest, QuickDragEndsWhereThePointerIsReleased) {
    // centre is the knob's pixel before the flick. After a 60 px flick down, the value's pixel
    // must be within 1 px of centre + 60.
    zrbFader* fader = MakeVolume();
    const wxPoint knob = fader->knob->GetPosition() + wxPoint(6, 13);
    const int centre = fader->ValueToPixel(fader->value);
    ASSERT_TRUE(XPointer::Flick(fader, knob, knob + wxPoint(0, 60)));
    EXPECT_TRUE(PumpUntil([&] { return !fader->dragging; }));
    EXPECT_NEAR(fader->ValueToPixel(fader->value), centre + 60, 1);
    EXPECT_FALSE(fader->HasCapture());
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back().db, fader->GetValueDb());
    // Released where it was pressed, the knob keeps its value.
    const size_t sent = changes.size();
    const float value = fader->value;
    const wxPoint moved = fader->knob->GetPosition() + wxPoint(6, 13);
    ASSERT_TRUE(XPointer::Press(fader, moved));
    ASSERT_TRUE(PumpUntil([&] { return fader->dragging; }));
    ASSERT_TRUE(XPointer::Release(fader, moved));
    EXPECT_TRUE(PumpUntil([&] { return !fader->dragging; }));
    EXPECT_EQ(fader->value, value);
    EXPECT_EQ(changes.size(), sent);
    // A flick upward, far past the top, stops at the maximum.
    ASSERT_TRUE(XPointer::Flick(fader, moved, {moved.x, -60}));
    EXPECT_TRUE(PumpUntil([&] { return fader->value == fader->maxValue; }));
}

TEST_F(FaderTest, CtrlClickRestoresTheDefaultOnce) {
    zrbFader* fader = MakeVolume();
    fader->SetValueDb(-24, false);
    wxUIActionSimulator sim;
    // Control is held down from before the click until after it, with pumps between, so the press
    // is seen with the modifier set.
    auto ctrlClick = [&](wxWindow* target, wxPoint at) {
        window.MoveTo(target, at);
        sim.KeyDown(WXK_CONTROL);
        PumpFor(30);
        sim.MouseClick();
        PumpFor(40);
        sim.KeyUp(WXK_CONTROL);
        PumpFor(40);
    };
    // (3, 10) is near the fader's left edge, away from the knob, which sits at -24 dB. The value
    // returns from -24 dB to the 0 dB default with one event. The second Ctrl-click, on the knob,
    // finds the value already at the default, so it sends nothing and starts no drag.
    ctrlClick(fader, {3, 10});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].db, 0.0f, 1e-5);
    ctrlClick(fader->knob, {6, 13});
    EXPECT_EQ(changes.size(), 1u) << "already at the default";
    EXPECT_FALSE(fader->dragging);
}

// Collect returns the other faders that share the caller's group: with a and b in group 4 and c in
// group 0, it returns only b. When a moves from 0.3 to 0.4, b moves by the same 0.1 from 0.95 and
// is clamped at 1.0. The events come in order: a's first, then b's.
TEST_F(FaderTest, GroupedFadersMoveTogether) {
    FaderList list;
    auto [a, b, c] = MakeListed(list);
    for (zrbFader* f : {a, b, c}) {
        EXPECT_EQ(f->groupList, &list);
    }
    EXPECT_EQ(list.IndexOf(c), 2);
    a->SetValue(0.3f, false, false);
    b->SetValue(0.95f, false, false);
    c->SetValue(0.5f, false, false);
    a->group = b->group = 4;
    EXPECT_EQ(list.Collect(a), std::vector<zrbFader*>{b});
    a->SetValueAndNotify(0.4f);
    EXPECT_FLOAT_EQ(b->value, 1.0f) << "moved by 0.1, held at its top";
    EXPECT_FLOAT_EQ(c->value, 0.5f) << "group 0 is not moved";
    PumpFor(20);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].id, 1);
    EXPECT_EQ(changes[1].id, 2);
    a->group = b->group = 0;
    a->SetValueAndNotify(0.2f);
    EXPECT_FLOAT_EQ(b->value, 1.0f);
    // A destroyed fader leaves its list.
    a->group = b->group = 4;
    // Deleting b takes it out of the list, so c's index drops from 2 to 1, and the next group move
    // from a must find b gone.
    delete b;
    EXPECT_EQ(list.IndexOf(c), 1);
    a->SetValueAndNotify(0.25f);
    list.Remove(c);
    EXPECT_EQ(c->groupList, nullptr);
}

// A change handler run at once may destroy the fader (ASan watches what
// follows).
TEST_F(FaderTest, SynchronousHandlerMayDestroyTheFader) {
    // Each round reaches a change event by another road: a track click, a key, a flick release,
    // and a Ctrl-click on the knob. Each time the handler deletes the fader inside the event. The
    // default of 0.2 differs from 0.5, so the Ctrl-click does make a change.
    enum How { kTrack, kKey, kRelease, kKnob };
    for (How how : {kTrack, kKey, kRelease, kKnob}) {
        zrbFader* fader = Make(50 + how);
        fader->SetValue(0.5f, false, false);
        fader->defaultValue = 0.2f;
        fader->synchronous = true;
        bool destroyed = false;
        auto destroy = [&](wxzrbFaderEvent& e) {
            // Checking the id limits the deletion to this round's fader, 50 + how.
            if (e.GetId() == 50 + how) {
                delete fader;
                destroyed = true;
            }
        };
        window.panel->Bind(wxEVT_FADER_CHANGED, destroy);
        wxUIActionSimulator sim;
        if (how == kTrack) {
            window.Click(fader, {fader->track.x + 1, fader->track.y + 10});
        } else if (how == kKey) {
            ASSERT_TRUE(window.Focus(fader));
            Key(WXK_UP);
        } else if (how == kRelease) {
            const wxPoint knob = fader->knob->GetPosition() + wxPoint(6, 13);
            ASSERT_TRUE(XPointer::Flick(fader, knob, knob + wxPoint(0, 30)));
        } else {
            window.MoveTo(fader->knob, {6, 13});
            sim.KeyDown(WXK_CONTROL);
            PumpFor(30);
            sim.MouseClick();
            PumpFor(40);
            sim.KeyUp(WXK_CONTROL);
            PumpFor(40);
        }
        // The lambda refers to this round's fader, how and destroyed. Unbinding before they go out
        // of scope keeps later events from reaching it.
        window.panel->Unbind(wxEVT_FADER_CHANGED, destroy);
        EXPECT_TRUE(destroyed) << how;
    }
}

// While a moves its group from 0.5 to 0.6, b's synchronous handler deletes c. The move must skip
// c, still give b its 0.6, and leave b at index 1 of the list.
TEST_F(FaderTest, GroupMoveSkipsAFaderDestroyedOnTheWay) {
    FaderList list;
    auto [a, b, c] = MakeListed(list);
    for (zrbFader* f : {a, b, c}) {
        f->SetValue(0.5f, false, false);
        f->group = 1;
    }
    b->synchronous = true;
    window.panel->Bind(wxEVT_FADER_CHANGED, [&](wxzrbFaderEvent& e) {
        if (e.GetId() == 2 && c) {
            delete c;
            c = nullptr;
        }
    });
    a->SetValueAndNotify(0.6f);
    EXPECT_EQ(c, nullptr);
    EXPECT_FLOAT_EQ(b->value, 0.6f);
    EXPECT_EQ(list.IndexOf(b), 1);
}

// GroupColour maps 3 to blue and 12 to purple; any group past the table gives black. A menu id of
// 30000 + n chooses group n. The marker is a line across knob row 13 from x 1 to 11, stopping
// short of x 12.
TEST_F(FaderTest, GroupMenuColoursTheKnobMarker) {
    zrbFader* fader = Make();
    EXPECT_EQ(zrbFader::GroupColour(3), wxColour(0, 0, 255));
    EXPECT_EQ(zrbFader::GroupColour(12), wxColour(128, 0, 128));
    EXPECT_EQ(zrbFader::GroupColour(13), wxColour(0, 0, 0)) << "beyond the table";
    wxImage plain = CaptureWindow(fader->knob);
    fader->groupsEnabled = true;
    wxCommandEvent choose(wxEVT_MENU, 30003);
    fader->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(fader->group, 3);
    EXPECT_EQ(fader->knob->groupColour, wxColour(0, 0, 255));
    wxImage marked = CaptureWindow(fader->knob);
    EXPECT_EQ(PixelAt(marked, 6, 13), wxColour(0, 0, 255));
    EXPECT_EQ(PixelAt(marked, 1, 13), wxColour(0, 0, 255)) << "the marker line";
    EXPECT_EQ(PixelAt(marked, 11, 13), wxColour(0, 0, 255));
    EXPECT_NE(PixelAt(marked, 12, 13), wxColour(0, 0, 255));
    EXPECT_NE(PixelAt(plain, 6, 12), wxColour(0, 0, 255));

    // The menu has 14 entries, with "No group" at 30000. Only the current group's entry is
    // checked.
    std::unique_ptr<wxMenu> menu = fader->BuildGroupMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 14u);
    EXPECT_EQ(menu->GetLabelText(30000), "No group");
    EXPECT_EQ(menu->GetLabelText(30012), "Group 12");
    EXPECT_TRUE(menu->IsChecked(30003));
    EXPECT_FALSE(menu->IsChecked(30000));

    // Id 30013 chooses group 13, which lies past the table: the knob turns black and group 3 is no
    // longer checked.
    wxCommandEvent beyond(wxEVT_MENU, 30013);
    fader->GetEventHandler()->ProcessEvent(beyond);
    EXPECT_EQ(fader->knob->groupColour, wxColour(0, 0, 0));
    EXPECT_FALSE(fader->BuildGroupMenu()->IsChecked(30003));
}

TEST_F(FaderTest, ContextMenuPopsUpOnlyWithGroups) {
    zrbFader* fader = Make();
    int opened = 0;
    fader->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        ++opened;
        e.Skip();
    });
    // Showing the menu runs its own loop until the menu closes, so the Escape has to come from a
    // timer that fires inside that loop. Without it, ProcessEvent would not return. Stopping the
    // timer afterwards keeps it from firing later.
    wxTimer dismiss;
    dismiss.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        wxUIActionSimulator sim;
        sim.Char(WXK_ESCAPE);
    });
    // With groups off, the context-menu event opens nothing. With them on, the same event opens
    // the menu.
    wxContextMenuEvent menuKey(wxEVT_CONTEXT_MENU, fader->GetId(), wxDefaultPosition);
    menuKey.SetEventObject(fader);
    fader->GetEventHandler()->ProcessEvent(menuKey);
    EXPECT_EQ(opened, 0);
    fader->groupsEnabled = true;
    dismiss.Start(300);
    fader->GetEventHandler()->ProcessEvent(menuKey);
    dismiss.Stop();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(fader->group, 0);

    // Choosing "Group 2" with the keys: past "No group" and "Group 1".
    wxTimer choose;
    choose.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxUIActionSimulator sim;
        for (int i = 0; i < 3; ++i) {
            sim.Char(WXK_DOWN);
        }
        sim.Char(WXK_RETURN);
    });
    choose.StartOnce(300);
    fader->GetEventHandler()->ProcessEvent(menuKey);
    PumpFor(50);
    EXPECT_EQ(opened, 2);
    // Group 2 is chosen with the keys, and its colour is green.
    EXPECT_EQ(fader->group, 2);
    EXPECT_EQ(fader->knob->groupColour, wxColour(0, 255, 0));
}

// Align 2 puts the track at x 6+3 = 9. Setting the same value again places the knob for the new
// layout. The scale mark at -12 dB is stored in mode 2 units as e^(-12/20), and AddScaleMark
// returns the index of each new mark.
TEST_F(FaderTest, TrackScaleAndInvertedFocusFrameAreDrawn) {
    zrbFader* fader = MakeVolume();
    fader->knobAlign = 2;
    fader->UpdateLayout();
    fader->SetValue(fader->value, false, false);
    fader->colScale = wxColour(250, 0, 0);
    const int mark = fader->AddScaleMark(-12, "-12");
    EXPECT_EQ(mark, 0);
    EXPECT_EQ(fader->AddScaleMark(-60, "-inf"), 1);
    EXPECT_FLOAT_EQ(fader->marks[0].value, std::exp(-12.0f / 20));
    const wxRect t = fader->track;
    EXPECT_EQ(t.x, 6 + 3);
    const int markY = fader->ValueToPixel(fader->marks[0].value);
    // The focus moves to the panel first, so the plain capture is drawn without the focus frame.
    window.Focus(window.panel);
    PumpFor(50);
    wxImage plain = CaptureWindow(fader);
    EXPECT_EQ(PixelAt(plain, t.x, t.y + 2), wxColour(0, 0, 0));
    EXPECT_EQ(PixelAt(plain, t.x + 2, t.y + 2), wxColour(255, 255, 255));
    EXPECT_EQ(PixelAt(plain, 2, markY), wxColour(250, 0, 0)) << "scale line";

    ASSERT_TRUE(window.Focus(fader));
    wxImage focused = CaptureWindow(fader);
    // The frame's top edge, row 8: dotted, every dot the inverse of what
    // lies under it, the gaps unchanged.
    const int left = t.x + 1 - 6;
    int inverted = 0, kept = 0;
    for (int x = left; x < left + 13; ++x) {
        wxColour before = PixelAt(plain, x, 8), after = PixelAt(focused, x, 8);
        if (after == before) {
            ++kept;
        } else {
            EXPECT_EQ(after,
                      wxColour(255 - before.Red(), 255 - before.Green(), 255 - before.Blue()))
                << x;
            ++inverted;
        }
    }
    EXPECT_GE(inverted, 4);
    EXPECT_GE(kept, 4);
    EXPECT_EQ(PixelAt(focused, left + 6, 100), PixelAt(plain, left + 6, 100))
        << "inside the frame nothing changes";
}

// Heights of 15, 21, 27, 31 and 35 put the track's top at height/2 + 5: for style 2 that is 27/2 +
// 5 = 18, matching the default layout.
TEST_F(FaderTest, KnobStylesHaveTheirSizes) {
    zrbFader* fader = Make();
    const wxSize sizes[] = {{7, 15}, {11, 21}, {13, 27}, {15, 31}, {17, 35}};
    for (int style = 0; style < 5; ++style) {
        fader->knobStyle = style;
        fader->ApplyKnobStyle();
        fader->UpdateLayout();
        EXPECT_EQ(fader->knobBitmap.GetSize(), sizes[style]) << style;
        EXPECT_EQ(fader->knob->GetSize(), sizes[style]) << style;
        EXPECT_EQ(fader->track.y, sizes[style].y / 2 + 5) << style;
        wxImage knob = fader->knobBitmap.ConvertToImage();
        EXPECT_TRUE(knob.IsTransparent(0, 0)) << "transparent corner, style " << style;
        EXPECT_EQ(PixelAt(knob, sizes[style].x / 2, sizes[style].y / 2), wxColour(0, 0, 0));
    }
    // Style 7 lies outside the five styles and leaves no bitmap. The refresh and pump then draw
    // the fader without one.
    fader->knobStyle = 7;
    fader->ApplyKnobStyle();
    EXPECT_FALSE(fader->knobBitmap.IsOk());
    fader->Refresh();
    PumpFor(50);
}

// At 20 px high the two 18 px margins leave a track height of 20 - 36 or less. Clicks and drags
// must still work and leave the value at the minimum.
TEST_F(FaderTest, DegenerateTrackAndRangeStayUsable) {
    zrbFader* flat = Make(5, wxSize(39, 20));
    EXPECT_LE(flat->track.height, 0);
    window.Click(flat, {flat->track.x + 1, 5});
    window.Press(flat, flat->knob->GetPosition() + wxPoint(3, 3));
    window.MoveTo(flat, {flat->track.x, 0});
    window.Release(flat, {flat->track.x, 0});
    EXPECT_FLOAT_EQ(flat->value, flat->minValue);

    zrbFader* empty = Make(6, wxDefaultSize, {100, 20});
    // An empty range from 3 to 3 maps both 3 and NaN to the track's bottom. A NaN value is
    // ignored, and neither clicks nor keys move the value or send an event.
    empty->SetRangeDb(3, 3, 0);
    EXPECT_EQ(empty->ValueToPixel(3), empty->track.y + empty->track.height);
    EXPECT_EQ(empty->ValueToPixel(NAN), empty->track.y + empty->track.height);
    empty->SetValue(NAN, true, true);
    EXPECT_FLOAT_EQ(empty->value, 3.0f) << "not a number is no value";
    window.Click(empty, {empty->track.x + 1, empty->track.y + 5});
    EXPECT_FLOAT_EQ(empty->value, 3.0f);
    ASSERT_TRUE(window.Focus(empty));
    Key(WXK_UP);
    EXPECT_FLOAT_EQ(empty->value, 3.0f);
    EXPECT_TRUE(changes.empty());
}

// At 300 px high the track is 300 - 36 = 264 px. Value 1.0, the top of the default range, puts the
// knob's centre at y 18. Reset restores the integer scale of 1000 and group 0 but keeps the scale
// marks.
TEST_F(FaderTest, ResizeRelaysOutAndResetRestoresDefaults) {
    zrbFader* fader = Make();
    fader->SetValue(1.0f, false, false);
    fader->SetSize(39, 300);
    PumpFor(50);
    EXPECT_EQ(fader->track.height, 300 - 36);
    EXPECT_EQ(fader->knob->GetPosition().y + 13, 18);
    fader->AddScaleMark(0, "0");
    fader->intScale = 5;
    fader->group = 2;
    fader->Reset();
    EXPECT_EQ(fader->intScale, 1000);
    EXPECT_EQ(fader->group, 0);
    EXPECT_EQ(fader->marks.size(), 1u) << "marks are kept";
}

// The clone is cast back to check that it is still a fader event. Every field set here must match
// in the copy, and extra stays 0. A default-built event has type wxEVT_NULL and a gain of 0.
TEST(FaderEvent, CloneCopiesEveryField) {
    wxzrbFaderEvent event(wxEVT_FADER_CHANGED, 7);
    event.scaleMode = 2;
    event.gain = 0.5f;
    event.gainChange = 0.1f;
    event.db = -6;
    event.dbChange = -1;
    event.SetInt(42);
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* fader = dynamic_cast<wxzrbFaderEvent*>(copy.get());
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->GetEventType(), wxEVT_FADER_CHANGED);
    EXPECT_EQ(fader->GetId(), 7);
    EXPECT_EQ(fader->scaleMode, 2);
    EXPECT_EQ(fader->gain, 0.5f);
    EXPECT_EQ(fader->gainChange, 0.1f);
    EXPECT_EQ(fader->db, -6.0f);
    EXPECT_EQ(fader->dbChange, -1.0f);
    EXPECT_EQ(fader->extra, 0);
    EXPECT_EQ(fader->GetInt(), 42);
    wxzrbFaderEvent blank;
    EXPECT_EQ(blank.GetEventType(), wxEVT_NULL);
    EXPECT_EQ(blank.gain, 0.0f);
}

}  // namespace
