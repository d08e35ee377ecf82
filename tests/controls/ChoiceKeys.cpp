/*
 * Builds a column of five controls on a ControlWindow's panel and checks, with keys from xdotool,
 * that focus moves through them in order and that the choice box picks items with one choice event
 * each. The constructor lays out the controls and names them. Picks reads the window's log of
 * received events, so the window must record wxEVT_CHOICE for any pick to show. ExpectTabTo,
 * ExpectPick and CloseWith are single steps, each waiting until the program has handled its keys;
 * the two public checks chain them.
 */
#include "ChoiceKeys.h"

#include <gtest/gtest.h>
#include <wx/button.h>

#include "GuiTest.h"

namespace {

// Picks counts only events with this id, which keeps the choice box's events apart from the plain
// combo box's.
constexpr int kChoiceId = 140;
// A point in the choice box's client area; OpenByClick turns it into screen coordinates before
// clicking there.
const wxPoint kFace(10, 12);

// Names the focused window for failure messages, and still gives a name when no window of the
// program has the focus.
wxString FocusName() {
    const wxWindow* focus = wxWindow::FindFocus();
    return focus ? focus->GetName() : wxString("nothing");
}

}  // namespace

KeyRow::KeyRow(ControlWindow& window, wxPoint origin) : window_(window) {
    wxArrayString items;
    for (const char* item : {"Alpha", "Bravo", "Charlie", "Delta"}) {
        items.Add(item);
    }
    wxWindow* parent = window.panel;
    // Rows are 36 pixels apart, so row 3, the choice box, sits at origin + (0, 108).
    const auto at = [&](int row) { return origin + wxPoint(0, 36 * row); };
    controls_.push_back(new wxButton(parent, wxID_ANY, "First", at(0)));
    plain_ = new wxOwnerDrawnComboBox(parent, wxID_ANY, wxString(), at(1), wxSize(120, -1), items,
                                      wxCB_READONLY);
    controls_.push_back(plain_);
    controls_.push_back(new wxButton(parent, wxID_ANY, "Middle", at(2)));
    choice_ = new TestChoice(parent, kChoiceId, at(3), wxSize(-1, 24), items);
    controls_.push_back(choice_);
    controls_.push_back(new wxButton(parent, wxID_ANY, "Last", at(4)));
    // The names follow the order in which controls_ was filled, five for five, so the loop can
    // index both.
    const char* names[] = {"first button", "plain combo box", "middle button", "choice box",
                           "last button"};
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        controls_[i]->SetName(names[i]);
    }
    // Both boxes start on Bravo, item 1; the steps below count from there.
    plain_->SetSelection(1);
    choice_->SetSelection(1);
    PumpFor(20);
}

// Collects the item number of each choice event from the choice box, in the order the events
// arrived; the log is never cleared here, so callers either compare sizes or clear it first.
std::vector<int> KeyRow::Picks() const {
    std::vector<int> picks;
    for (const ControlWindow::Received& r : window_.received) {
        if (r.type == wxEVT_CHOICE && r.id == kChoiceId) {
            picks.push_back(r.integer);
        }
    }
    return picks;
}

void KeyRow::ExpectTabTo(const char* chord, wxWindow* next) {
    window_.PressKeys(chord);
    EXPECT_TRUE(next->HasFocus()) << chord << " gave the focus to " << FocusName()
                                  << ", not to the " << next->GetName();
}

// The key's pick reaches the parent once the queued events are handled.
void KeyRow::ExpectPick(const char* key, int item, std::size_t events) {
    // Only the events after this count are checked, so picks from earlier steps do not matter.
    const std::size_t before = Picks().size();
    window_.PressKeys(key);
    // Handles the queued events, so the pick the key caused reaches the log before it is read.
    window_.Deliver();
    const std::vector<int> picks = Picks();
    EXPECT_EQ(choice_->GetSelection(), item) << key;
    // An assertion rather than an expectation: picks.back() below must not run on a vector with
    // fewer events than expected.
    ASSERT_EQ(picks.size(), before + events) << key << " sent the choice events";
    if (events > 0) {
        EXPECT_EQ(picks.back(), item) << key;
    }
}

void KeyRow::CloseWith(const char* key) {
    window_.PressKeys(key);
    // The list has to be closed before the queued events are handled, or the pick made by closing
    // it could still be missing.
    ASSERT_TRUE(PumpUntil([&] { return !choice_->IsPopupShown(); }, 10000)) << key;
    window_.Deliver();
}

void KeyRow::ExpectTheKeysReachTheChoice() {
    // Tab goes forward from the first button to indices 1 to 4.
    ASSERT_TRUE(window_.Focus(controls_[0]));
    for (std::size_t i = 1; i < controls_.size(); ++i) {
        ExpectTabTo("Tab", controls_[i]);
    }
    // Shift+Tab goes back from the last button: the test i-- > 0 checks 4, 3, 2, 1 and leaves i at
    // 3, 2, 1, 0, so the loop stops after index 0 without the unsigned counter going below zero.
    for (std::size_t i = controls_.size() - 1; i-- > 0;) {
        ExpectTabTo("shift+Tab", controls_[i]);
    }

    // Three Tabs from the first button land on the choice box, index 3.
    for (std::size_t i = 1; i <= 3; ++i) {
        ExpectTabTo("Tab", controls_[i]);
    }
    struct Step {
        const char* key;
        int item;
        std::size_t events;
    };
    // Traced from Bravo (1): Down gives 2, Up gives 1, End gives 3, Home gives 0; Up on item 0
    // stays put and sends no event; Down gives 1 again.
    const Step steps[] = {{"Down", 2, 1}, {"Up", 1, 1}, {"End", 3, 1},
                          {"Home", 0, 1}, {"Up", 0, 0}, {"Down", 1, 1}};
    for (const Step& s : steps) {
        ExpectPick(s.key, s.item, s.events);
    }

    // From the plain combo box, a click opens the list and Escape closes
    // it: the keys follow the focus to the choice box.
    ExpectTabTo("shift+Tab", controls_[2]);
    // The focus is on the plain combo box before the click, so only the click can bring it to the
    // choice box.
    ExpectTabTo("shift+Tab", plain_);
    ASSERT_TRUE(OpenByClick(choice_, PointerRoad::kXdotool, kFace));
    CloseWith("Escape");
    EXPECT_TRUE(choice_->HasFocus());
    ExpectPick("Down", 2, 1);
    ExpectPick("Up", 1, 1);
    // The plain box still shows its starting Bravo.
    EXPECT_EQ(plain_->GetSelection(), 1) << "the keys reach no other control";
    ExpectTabTo("Tab", controls_[4]);
    ExpectTabTo("shift+Tab", choice_);
}

void KeyRow::ExpectOneEventPerPickInTheOpenList() {
    struct Case {
        std::vector<const char*> keys;
        const char* close;
        std::vector<int> picks;
    };
    // "c" picks Charlie; Down only moves the list's highlight. A pick left
    // by Escape counts for that opening only.
    const Case cases[] = {{{"c"}, "Return", {2}},
                          {{"c"}, "Escape", {2}},
                          {{"Down"}, "Return", {2}},
                          {{"c", "Down"}, "Return", {2, 3}},
                          {{"Down"}, "Escape", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, then " << c.close);
        // Each case starts from Bravo with an empty log, so Picks holds only this case's events.
        choice_->SetSelection(1);
        window_.received.clear();
        ASSERT_TRUE(window_.Focus(choice_));
        // From outside, so the pointer enters the control.
        ASSERT_TRUE(MovePointer(PointerRoad::kXdotool, {1200, 1000}));
        ASSERT_TRUE(OpenByClick(choice_, PointerRoad::kXdotool, kFace));
        for (const char* key : c.keys) {
            window_.PressKeys(key);
            window_.Deliver();
        }
        // For the cases that start with a letter, the pick must already have arrived while the
        // list is still open.
        if (c.keys[0][0] == 'c') {
            EXPECT_EQ(Picks(), std::vector<int>{2}) << "the letter picks at once";
            EXPECT_TRUE(choice_->IsPopupShown());
        }
        CloseWith(c.close);
        EXPECT_EQ(Picks(), c.picks);
        // With no picks the selection stays on Bravo, 1; otherwise it is the last item picked.
        EXPECT_EQ(choice_->GetSelection(), c.picks.empty() ? 1 : c.picks.back());
    }
}
