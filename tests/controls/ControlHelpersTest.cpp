// Colour shades and the colouring of a window's children by control type.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <memory>

#include "ControlHelpers.h"
#include "zrbButton.h"
#include "zrbFader.h"

namespace {

// One case: a colour in, an amount, and the colour expected out.
struct Shade {
    wxColour in;
    float x;
    wxColour out;
};

// Alpha is compared as well; the cases expect the input's alpha unchanged.
void ExpectColour(const wxColour& actual, const wxColour& expected, const char* what) {
    EXPECT_EQ(actual.Red(), expected.Red()) << what;
    EXPECT_EQ(actual.Green(), expected.Green()) << what;
    EXPECT_EQ(actual.Blue(), expected.Blue()) << what;
    EXPECT_EQ(actual.Alpha(), expected.Alpha()) << what;
}

TEST(ShadeColour, DarkenTruncatesEveryChannel) {
    const Shade cases[] = {
        {{240, 240, 240}, 0.1f, {218, 218, 218}},
        {{255, 255, 255}, 0.1f, {231, 231, 231}},
        {{212, 208, 200}, 0.1f, {192, 189, 181}},
        {{17, 99, 201, 128}, 0.0f, {17, 99, 201, 128}},
        {{100, 100, 100, 40}, 1.0f, {50, 50, 50, 40}},
    };
    for (const Shade& c : cases) {
        ExpectColour(DarkenColour(c.in, c.x), c.out, "darken");
    }
}

TEST(ShadeColour, LightenUsesTheSinglePrecisionFactor) {
    const Shade cases[] = {
        {{0, 0, 0}, 0.1f, {23, 23, 23}},
        {{128, 128, 128}, 1.0f, {191, 191, 191}},
        {{0, 0, 0}, 0.5f, {84, 84, 84}},  // 2/3 in single precision lies above
        {{10, 20, 30, 7}, 0.0f, {10, 20, 30, 7}},
    };
    for (const Shade& c : cases) {
        ExpectColour(LightenColour(c.in, c.x), c.out, "lighten");
    }
}

// An amount of −1 would mean dividing by zero; −1 and −3 both return the colour unchanged. With
// −0.5 the channels are clamped: darkening 150 gives 300, kept at 255, and lightening 100 gives
// −55, kept at 0.
TEST(ShadeColour, AmountsOfMinusOneOrLessAreRefusedAndChannelsStayInRange) {
    const wxColour c(100, 150, 200, 90);
    ExpectColour(DarkenColour(c, -1.0f), c, "darken -1");
    ExpectColour(LightenColour(c, -1.0f), c, "lighten -1");
    ExpectColour(DarkenColour(c, -3.0f), c, "darken -3");
    ExpectColour(DarkenColour(c, -0.5f), wxColour(200, 255, 255, 90), "darken -0.5");
    ExpectColour(LightenColour(c, -0.5f), wxColour(0, 45, 145, 90), "lighten -0.5");
}

// Like the choice box: no class information of its own, its own colour
// setter.
class RecordingCombo : public wxOwnerDrawnComboBox {
  public:
    // Records the last colour passed to its own setter, so a test can see that
    // SetChildrenBackground called the override and not only the base class.
    RecordingCombo(wxWindow* parent) : wxOwnerDrawnComboBox(parent, wxID_ANY, "", {0, 50}) {}
    bool SetBackgroundColour(const wxColour& c) override {
        last = c;
        return wxOwnerDrawnComboBox::SetBackgroundColour(c);
    }
    wxColour last;
};

class ChildColours : public testing::Test {
  protected:
    // The panel's direct children are text, button, combo and inner; innerText is a grandchild.
    // All of them start with the original colour, so Coloured shows exactly which ones a call
    // changed.
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "helpers");
        panel = new wxPanel(frame);
        text = new wxStaticText(panel, wxID_ANY, "t");
        button = new zrbButton(panel, 1, wxPoint(0, 20));
        combo = new RecordingCombo(panel);
        inner = new wxPanel(panel, wxID_ANY, wxPoint(0, 90), wxSize(50, 50));
        innerText = new wxStaticText(inner, wxID_ANY, "i");
        for (wxWindow* w : {static_cast<wxWindow*>(text), static_cast<wxWindow*>(button),
                            static_cast<wxWindow*>(combo), static_cast<wxWindow*>(inner),
                            static_cast<wxWindow*>(innerText)}) {
            w->SetBackgroundColour(original);
        }
    }
    // Destroying the frame also destroys every control made in SetUp.
    void TearDown() override { frame->Destroy(); }

    bool Coloured(wxWindow* w) const { return w->GetBackgroundColour() == colour; }

    const wxColour original{1, 2, 3};
    const wxColour colour{200, 100, 50};
    wxFrame* frame;
    wxPanel* panel;
    wxStaticText* text;
    zrbButton* button;
    RecordingCombo* combo;
    wxPanel* inner;
    wxStaticText* innerText;
};

// Codes 0, 1 and 2 map to static text, zrbButton and the owner-drawn combo box; 3 and −1 have no
// class.
TEST_F(ChildColours, ClassInfoByType) {
    EXPECT_EQ(GetControlClassInfo(0), wxCLASSINFO(wxStaticText));
    EXPECT_EQ(GetControlClassInfo(1), wxCLASSINFO(zrbButton));
    EXPECT_EQ(GetControlClassInfo(2), wxCLASSINFO(wxOwnerDrawnComboBox));
    EXPECT_EQ(GetControlClassInfo(3), nullptr);
    EXPECT_EQ(GetControlClassInfo(-1), nullptr);
    // The controls are made by name through their class information.
    for (const wxClassInfo* linked :
         {wxCLASSINFO(zrbButton), wxCLASSINFO(zrbFader), wxCLASSINFO(wxzrbFaderEvent)}) {
        const wxString name = linked->GetClassName();
        // Finding the class by name must return the same class information, and CreateObject must
        // make an object, or the controls could not be made by name.
        const wxClassInfo* info = wxClassInfo::FindClass(name);
        ASSERT_EQ(info, linked) << name;
        std::unique_ptr<wxObject> made(info->CreateObject());
        EXPECT_NE(made, nullptr) << name;
    }
}

TEST_F(ChildColours, ByTypeOnlyDirectChildren) {
    // Code 0 reaches only the static text that is a direct child; the button waits for code 1, and
    // no code reaches the inner panel.
    SetChildrenBackground(panel, 0, colour);
    EXPECT_TRUE(Coloured(text));
    EXPECT_FALSE(Coloured(innerText)) << "grandchildren keep their colour";
    EXPECT_FALSE(Coloured(button));
    SetChildrenBackground(panel, 1, colour);
    EXPECT_TRUE(Coloured(button));
    SetChildrenBackground(panel, 2, colour);
    EXPECT_EQ(combo->last, colour) << "through the control's own setter";
    EXPECT_FALSE(Coloured(inner));
}

TEST_F(ChildColours, UnknownCodeChangesNothing) {
    // 5 matches no control type, so every child keeps the original colour.
    SetChildrenBackground(panel, 5, colour);
    for (wxWindow* w : panel->GetChildren()) {
        EXPECT_FALSE(Coloured(w));
    }
}

TEST_F(ChildColours, ListedAndExcept) {
    wxWindowList list;
    list.push_back(inner);
    list.push_back(innerText);  // not a direct child: untouched
    // Only windows that are both listed and direct children of the panel are coloured.
    SetListedChildrenBackground(panel, colour, list);
    EXPECT_TRUE(Coloured(inner));
    EXPECT_FALSE(Coloured(innerText));
    EXPECT_FALSE(Coloured(text));

    // Made after SetUp, so it never had the original colour set.
    wxStaticText* other = new wxStaticText(panel, wxID_ANY, "o");
    wxWindowList except;
    except.push_back(other);
    // Code 0 colours every static text except the ones in the list.
    SetChildrenBackgroundExcept(panel, 0, colour, except);
    EXPECT_TRUE(Coloured(text));
    EXPECT_FALSE(Coloured(other));
    SetChildrenBackgroundExcept(panel, 0, colour, wxWindowList());
    EXPECT_TRUE(Coloured(other)) << "an empty list excepts nothing";
}

}  // namespace
