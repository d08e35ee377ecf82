// The choice box in a real window: the width rule, the face frames and
// text looks read back in pixels, list rows, the information pop-up under
// real pointer motion (simulator and xdotool), the queued choice event,
// focus and keys from xdotool, and the guards against bad indexes, skins,
// texts and image strips.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/mstream.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "ChoiceKeys.h"
#include "ChoiceSupport.h"
#include "ControlWindow.h"
#include "GuiTest.h"

namespace {

// Reads only red, green and blue; alpha is ignored.
wxColour PixelAt(const wxImage& image, wxPoint p) {
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

// A frame of an image list as it shows over a background colour.
wxColour FrameOver(const wxImageList* list, int frame, wxPoint p, const wxColour& back) {
    // Blends a frame pixel over back by its alpha; an image without alpha counts as opaque.
    const wxImage image = list->GetBitmap(frame).ConvertToImage();
    const double a = image.HasAlpha() ? image.GetAlpha(p.x, p.y) / 255.0 : 1.0;
    auto mix = [a](int over, int under) {
        // Rounded blend: alpha 128 gives a of about 0.502, so red 200 over 0 is 100.4 plus 0.5,
        // stored as 100.
        return static_cast<unsigned char>(over * a + under * (1 - a) + 0.5);
    };
    return wxColour(mix(image.GetRed(p.x, p.y), back.Red()),
                    mix(image.GetGreen(p.x, p.y), back.Green()),
                    mix(image.GetBlue(p.x, p.y), back.Blue()));
}

// True when each channel differs by at most tolerance.
bool Near(const wxColour& a, const wxColour& b, int tolerance = 2) {
    return std::abs(a.Red() - b.Red()) <= tolerance &&
           std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

// The smallest rectangle around the pixels of one colour.
wxRect ColourBox(const wxImage& image, const wxColour& colour) {
    // Starts empty; Union with an empty rectangle takes the other one, so the result stays empty
    // when the colour never occurs.
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (PixelAt(image, {x, y}) == colour) {
                box.Union(wxRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

int CountColour(const wxImage& image, const wxRect& area, const wxColour& colour) {
    int count = 0;
    // GetBottom and GetRight are the last row and column inside the rectangle, so adding 1 makes
    // the loops include them.
    for (int y = area.y; y < area.GetBottom() + 1; ++y) {
        for (int x = area.x; x < area.GetRight() + 1; ++x) {
            count += PixelAt(image, {x, y}) == colour ? 1 : 0;
        }
    }
    return count;
}

std::vector<unsigned char> Png(const wxImage& image) {
    // SaveFile to PNG needs a registered handler; the check keeps repeated calls from adding a
    // second one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// A strip of plain-coloured frames, 12 by 16 pixels each.
std::vector<unsigned char> ColourStrip(const std::vector<wxColour>& colours, int width = 12) {
    // Frames sit side by side: three colours at width 12 give a 36x16 image; a width of 25 gives
    // frames that do not fit a 12-wide split.
    wxImage image(width * static_cast<int>(colours.size()), 16);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        image.SetRGB(wxRect(static_cast<int>(i) * width, 0, width, 16), colours[i].Red(),
                     colours[i].Green(), colours[i].Blue());
    }
    return Png(image);
}

wxArrayString Strings(std::initializer_list<const char*> texts) {
    wxArrayString strings;
    for (const char* text : texts) {
        strings.Add(text);
    }
    return strings;
}

// Measures with the window's own font, in bold if asked, the way the control's width rule is
// checked against.
int TextWidth(wxWindow* window, const wxString& text, bool bold) {
    wxClientDC dc(window);
    wxFont font = window->GetFont();
    if (bold) {
        font.SetWeight(wxFONTWEIGHT_BOLD);
    }
    dc.SetFont(font);
    return dc.GetTextExtent(text).x;
}

// The panel's background colour, read through the rounded corners of the face.
const wxColour kPanel(230, 210, 190);
// Text colours chosen to differ from every face frame, so their pixels can be counted without
// mistaking the face for text.
const wxColour kNormalText(0, 0, 200);
const wxColour kHoverText(0, 200, 0);
const wxColour kPressedText(255, 255, 255);
const wxColour kDisabledText(200, 0, 0);
// The outline colour drawn over the face for focus.
const wxColour kFocus(128, 128, 128);

}  // namespace

void PrintTo(const wxColour& c, std::ostream* os) {
    *os << c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

namespace {

class ChoiceTest : public testing::Test {
  protected:
    void SetUp() override {
        // Both event types are recorded so a combo box event that leaked to the parent would show
        // in received.
        window.Record(wxEVT_CHOICE);
        window.Record(wxEVT_COMBOBOX);
        // Away from every window, so no test starts with the pointer over
        // its control.
        ASSERT_TRUE(MovePointer(PointerRoad::kSimulator, {1200, 1000}));
    }

    void TearDown() override {
        // Closes any list still open so no drop-down or information pop-up is left on screen for
        // the next test.
        for (wxWindow* child : window.panel->GetChildren()) {
            if (auto* choice = dynamic_cast<zrbChoice*>(child)) {
                choice->Dismiss();
            }
        }
        PumpFor(20);
    }

    // A width of -1 leaves the width to the control; the height defaults to 24.
    TestChoice* Make(std::initializer_list<const char*> items = {}, wxPoint pos = {20, 20},
                     wxSize size = wxSize(-1, 24), int id = 120) {
        auto* choice = new TestChoice(window.panel, id, pos, size, Strings(items));
        PumpFor(20);
        return choice;
    }

    // A skinned choice box of three items, the first selected, with text
    // colours the faces never show.
    TestChoice* MakeSkinned(wxPoint pos = {20, 20}) {
        TestChoice* choice = Make({}, pos);
        ButtonSkin skin = ChoiceSkin();
        skin.colNormal = kNormalText;
        skin.colDisabled = kDisabledText;
        skin.colFocus = kFocus;
        choice->SetSkin(skin);
        choice->colHover = kHoverText;
        choice->colPressed = kPressedText;
        choice->AppendDescribed("Short", "Short\nThe first item");
        choice->AppendDescribed("A much longer item", wxString());
        choice->AppendDescribed("Third", "Third\nIts description\nof two lines");
        choice->SetSelection(0);
        PumpFor(20);
        return choice;
    }

    // Opens the list and waits until it is on screen.
    void Open(TestChoice* choice) {
        // The paint counter makes sure the rows have been drawn before any capture of the list.
        choice->Popup();
        ASSERT_TRUE(choice->IsPopupShown());
        ASSERT_NE(choice->List(), nullptr);
        EventCounter painted(choice->List(), wxEVT_PAINT);
        choice->List()->Refresh();
        ASSERT_TRUE(PumpUntil([&] { return painted.count > 0; }, 10000));
    }

    // The middle of a list row on screen.
    static wxPoint RowCentre(TestChoice* choice, int row) {
        wxVListBox* list = choice->List();
        const wxRect rect = list->GetItemRect(row);
        return list->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }

    // Where the pop-up of a row goes: beside the drop-down, at its top plus
    // the row's place in the list.
    static wxPoint PopupPlace(TestChoice* choice, int row) {
        // Screen coordinates: x just right of the drop-down, y at its top plus the row's offset.
        const wxRect dropDown = choice->GetPopupWindow()->GetScreenRect();
        return {dropDown.GetRight() + 1, dropDown.y + choice->List()->GetItemRect(row).y};
    }

    // The pointer on a list row, once the control has taken that row. It
    // comes in two steps, as from a hand: GTK drops the motion of a jump into
    // a list just opened, and passes on motion after the pointer's entry.
    static bool HoverRow(PointerRoad road, TestChoice* choice, int row) {
        // Counters are made before the first move so the events it causes are not missed.
        EventCounter entered(choice->List(), wxEVT_ENTER_WINDOW);
        EventCounter moved(choice->List(), wxEVT_MOTION);
        return MovePointer(road, RowCentre(choice, row) - wxPoint(3, 0)) &&
               PumpUntil([&] { return entered.count + moved.count > 0; }, 10000) &&
               MovePointer(road, RowCentre(choice, row)) &&
               PumpUntil([&] { return choice->lastItem == row; }, 10000);
    }

    // A face point right of the text and left of the drop arrow.
    static wxPoint FacePoint(zrbChoice* choice) {
        // 30 pixels left of the right edge and halfway down.
        return {choice->GetClientSize().x - 30, choice->GetClientSize().y / 2};
    }

    // Counts only choice events, leaving any combo box events aside.
    int Choices() const {
        int count = 0;
        for (const auto& r : window.received) {
            count += r.type == wxEVT_CHOICE ? 1 : 0;
        }
        return count;
    }

    ControlWindow window;
};

// --- width rule ---

TEST_F(ChoiceTest, WidthFollowsTheWidestItemInTheFaceFont) {
    struct Case {
        bool bold;
        bool skinned;
    };
    // Plain and bold face font, each with and without a skin.
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bold " << c.bold << " skinned " << c.skinned);
        // Starts 300 wide, so the fit must narrow the control.
        TestChoice* choice =
            Make({"Short", "A much longer item", "Mid length"}, {20, 20}, wxSize(300, 24));
        if (c.skinned) {
            choice->SetSkin(ChoiceSkin());
        }
        choice->boldText = c.bold;
        choice->FitToItems();
        EXPECT_EQ(choice->GetButtonSize().x, 20) << "the drop button is itemHeight wide";
        // Widest text plus the drop button of 20, 5 more, and 2 with a skin: text 110 wide gives
        // 135 plain, 137 skinned.
        const int expected =
            TextWidth(choice, "A much longer item", c.bold) + 20 + 5 + (c.skinned ? 2 : 0);
        EXPECT_EQ(choice->GetSize().x, expected);
        EXPECT_EQ(choice->GetMinSize().x, expected);
        // Minimum and maximum equal to the size pin the width for sizers.
        EXPECT_EQ(choice->GetMaxSize().x, expected);
        EXPECT_EQ(choice->GetBestSize(), choice->GetSize()) << "sizers keep the fitted size";
        if (c.skinned) {
            ASSERT_NE(choice->strip, nullptr);
            EXPECT_EQ(choice->strip->GetImageCount(), 6);
            EXPECT_EQ(choice->strip->GetSize(), wxSize(expected, 24));
            // The skin's target width leaves out the face's 2 pixels.
            EXPECT_EQ(choice->skin.targetSize.x, expected - 2);
        }
        // Each case builds a fresh control at the same place.
        choice->Destroy();
    }
}

TEST_F(ChoiceTest, AppendersFitWhenAskedAndKeepTheirData) {
    TestChoice* choice = Make({"a"});
    const int narrow = choice->GetSize().x;
    // AppendItem with false does not refit; it returns index 1 because "a" holds index 0.
    EXPECT_EQ(choice->AppendItem("A far wider item text", false, 42, "about it", 3), 1);
    EXPECT_EQ(choice->GetSize().x, narrow) << "no fit asked for";
    // AppendTaggedItem with true refits, so the width now follows the widest text.
    EXPECT_EQ(choice->AppendTaggedItem("b", true, 7, wxString()), 2);
    const int wide = TextWidth(choice, "A far wider item text", false) + 20 + 5;
    EXPECT_EQ(choice->GetSize().x, wide);
    // AppendDescribed refits too, but "c" is narrower than the widest item.
    EXPECT_EQ(choice->AppendDescribed("c", "said"), 3);
    EXPECT_EQ(choice->GetSize().x, wide);

    // Each item's client object is a zrbItemData holding value, tag, image and description.
    auto data = [&](int i) { return dynamic_cast<zrbItemData*>(choice->GetClientObject(i)); };
    ASSERT_NE(data(0), nullptr) << "the constructor's strings get item data too";
    EXPECT_EQ(data(0)->value, -1);
    EXPECT_EQ(data(1)->description, "about it");
    EXPECT_EQ(data(1)->value, 42);
    EXPECT_EQ(data(1)->tag, 0);
    EXPECT_EQ(data(1)->image, 3);
    EXPECT_EQ(data(2)->value, -1);
    EXPECT_EQ(data(2)->tag, 7);
    EXPECT_EQ(data(3)->description, "said");
    EXPECT_EQ(data(3)->image, -1);
    // The constructor's "a" plus three appended items.
    EXPECT_EQ(choice->GetCount(), 4u) << "the constructor's placeholder item is gone";
}

TEST_F(ChoiceTest, FittingASkinWithoutHeightKeepsTheControlHeight) {
    TestChoice* choice = Make({}, {20, 20}, wxSize(80, 26));
    const int width = choice->GetSize().x;
    ButtonSkin skin = ChoiceSkin();
    // A zero target size takes the control's present size, 26 high.
    skin.targetSize = wxSize(0, 0);  // the control's size
    choice->SetSkin(skin);
    // The skin adds its 2 pixels to the width and keeps the height.
    EXPECT_EQ(choice->GetSize(), wxSize(width + 2, 26));
    choice->AppendDescribed("An item", wxString());
    EXPECT_EQ(choice->GetSize().y, 26) << "a fitted width must not take the height to 0";
    ASSERT_NE(choice->strip, nullptr);
    EXPECT_EQ(choice->strip->GetSize().y, 26);
}

TEST_F(ChoiceTest, SkinGivesItsColoursAndKeepsTheWidthWhenAppliedAgain) {
    TestChoice* choice = Make({"One", "A longer one"});
    const int fitted = choice->GetSize().x;
    choice->colHover = wxColour(1, 2, 3);
    choice->colPressed = wxColour(4, 5, 6);
    ButtonSkin skin = ChoiceSkin();
    skin.focusable = false;
    skin.colHover = skin.colPressed = wxColour(9, 9, 9);
    // The two arrays pair a skin field with the control field it must reach by index, ten pairs in
    // all.
    wxColour ButtonSkin::*const taken[] = {&ButtonSkin::colNormal,    &ButtonSkin::colDisabled,
                                           &ButtonSkin::colGreyText,  &ButtonSkin::colListSelBack,
                                           &ButtonSkin::colListBack,  &ButtonSkin::colListSelText,
                                           &ButtonSkin::colListText,  &ButtonSkin::colPopupTitle,
                                           &ButtonSkin::colPopupText, &ButtonSkin::colPopupBack};
    wxColour zrbChoice::*const into[] = {&zrbChoice::colNormal,    &zrbChoice::colDisabled,
                                         &zrbChoice::colGreyText,  &zrbChoice::colListSelBack,
                                         &zrbChoice::colListBack,  &zrbChoice::colListSelText,
                                         &zrbChoice::colListText,  &zrbChoice::colPopupTitle,
                                         &zrbChoice::colPopupText, &zrbChoice::colPopupBack};
    for (int i = 0; i < 10; ++i) {
        // A distinct colour per pair: index 3 gets (13,23,33).
        skin.*taken[i] = wxColour(10 + i, 20 + i, 30 + i);
    }
    // The pop-up's background is recorded before the skin to show the skin leaves it alone.
    const wxColour popupBack = choice->popup->backColour;
    choice->SetSkin(skin);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(choice->*into[i], wxColour(10 + i, 20 + i, 30 + i)) << "colour " << i;
    }
    // Hover and pressed colours are not taken from the skin, although it sets both to (9,9,9).
    EXPECT_EQ(choice->colHover, wxColour(1, 2, 3));
    EXPECT_EQ(choice->colPressed, wxColour(4, 5, 6));
    EXPECT_EQ(choice->popup->backColour, popupBack) << "the pop-up keeps its own colours";
    EXPECT_FALSE(choice->focusFrame);
    EXPECT_TRUE(choice->skin.expandFrames);
    EXPECT_TRUE(choice->skin.leftLabel);
    EXPECT_EQ(choice->skin.templateFrames, 3);
    EXPECT_EQ(choice->skin.outputFrames, 6);

    EXPECT_EQ(choice->GetSize().x, fitted + 2);
    // The skin applied again, then the control's own stored copy, must not add another 2 pixels
    // each time.
    choice->SetSkin(skin);
    choice->SetSkin(choice->skin);
    EXPECT_EQ(choice->GetSize().x, fitted + 2) << "a skin applied again does not widen";
    EXPECT_EQ(choice->strip->GetSize().x, fitted + 2);
    const auto png = ColourStrip({{250, 0, 0}});
    // One 12x16 item image is enough for rows to be measured at the fitted width.
    choice->SetItemImages(png.data(), static_cast<int>(png.size()), 1);
    EXPECT_EQ(choice->MeasureItemWidth(0), fitted) << "rows with images: the fitted width";

    // A width the owner gives the control stays, with the face's 2 pixels.
    const wxSize wider(fitted + 40, choice->GetSize().y);
    choice->SetMinSize(wider);
    choice->SetMaxSize(wider);
    choice->SetSize(wider);
    choice->SetSkin(skin);
    // The owner's width plus the skin's 2 pixels.
    EXPECT_EQ(choice->GetSize().x, fitted + 42);
}

// --- face ---

TEST_F(ChoiceTest, FaceShowsTheFrameOfEachLook) {
    TestChoice* choice = MakeSkinned();
    const wxPoint p = FacePoint(choice);
    const wxImageList* strip = choice->strip;
    ASSERT_NE(strip, nullptr);
    // The looks differ where the test reads them.
    const wxColour normal = FrameOver(strip, 0, p, kPanel),
                   pressed = FrameOver(strip, 1, p, kPanel),
                   disabled = FrameOver(strip, 2, p, kPanel),
                   hover = FrameOver(strip, 4, p, kPanel);
    // Without these differences the look checks below could pass on the wrong frame.
    ASSERT_FALSE(Near(normal, pressed, 8));
    ASSERT_FALSE(Near(normal, disabled, 1));
    ASSERT_FALSE(Near(normal, hover, 8));
    const wxRect text = choice->GetTextRect();

    wxImage shown = CaptureWindow(choice);
    EXPECT_TRUE(Near(PixelAt(shown, p), normal)) << PixelAt(shown, p);
    EXPECT_EQ(PixelAt(shown, {0, 0}), kPanel) << "the parent's colour under the rounded corner";
    EXPECT_GT(CountColour(shown, text, kNormalText), 0) << "the text in colNormal";
    const wxRect normalBox = ColourBox(shown, kNormalText);

    // Hover: the pointer over the control.
    ASSERT_TRUE(MovePointer(PointerRoad::kSimulator, choice->ClientToScreen(p)));
    ASSERT_TRUE(PumpUntil([&] { return (choice->ButtonState() & wxCONTROL_CURRENT) != 0; }, 10000));
    shown = CaptureWindow(choice);
    EXPECT_TRUE(Near(PixelAt(shown, p), hover)) << PixelAt(shown, p);
    EXPECT_EQ(ColourBox(shown, kHoverText), normalBox) << "hover text in colHover, not shifted";

    // Open: pressed frame, text in colPressed one pixel right and down.
    ASSERT_TRUE(PressButton(PointerRoad::kSimulator));
    ASSERT_TRUE(PumpUntil([&] { return choice->IsPopupShown(); }, 10000));
    ASSERT_TRUE(ReleaseButton(PointerRoad::kSimulator));
    shown = CaptureWindow(choice);
    EXPECT_TRUE(Near(PixelAt(shown, p), pressed)) << PixelAt(shown, p);
    // The pressed text has the same size as the normal text and sits one pixel right and one down.
    EXPECT_EQ(ColourBox(shown, kPressedText),
              wxRect(normalBox.GetTopLeft() + wxPoint(1, 1), normalBox.GetSize()));
    choice->Dismiss();

    // Leaving clears the hover look.
    ASSERT_TRUE(MovePointer(PointerRoad::kSimulator, {1200, 1000}));
    ASSERT_TRUE(PumpUntil([&] { return (choice->ButtonState() & wxCONTROL_CURRENT) == 0; }, 10000));
    shown = CaptureWindow(choice);
    EXPECT_TRUE(Near(PixelAt(shown, p), normal)) << PixelAt(shown, p);

    // Disabled: the grey frame and colDisabled.
    choice->Disable();
    shown = CaptureWindow(choice);
    EXPECT_TRUE(Near(PixelAt(shown, p), disabled)) << PixelAt(shown, p);
    EXPECT_EQ(ColourBox(shown, kDisabledText), normalBox);
    // No pixel of the text rectangle keeps the normal text colour once disabled.
    EXPECT_EQ(CountColour(shown, text, kNormalText), 0);
}

TEST_F(ChoiceTest, FocusDrawsTheOutlineFrameOverTheFace) {
    TestChoice* choice = MakeSkinned();
    // Frame 5 is the outline; its fully opaque pixels are where the focus colour must show.
    const wxImage outline = choice->strip->GetBitmap(5).ConvertToImage();
    std::vector<wxPoint> dots;
    for (int y = 0; y < outline.GetHeight(); ++y) {
        for (int x = 0; x < outline.GetWidth(); ++x) {
            if (outline.GetAlpha(x, y) == 255) {
                dots.push_back({x, y});
            }
        }
    }
    // More than 20 opaque pixels, so the counts below mean something.
    ASSERT_GT(dots.size(), 20u);
    auto dotsInFocusColour = [&](const wxImage& shown) {
        std::size_t count = 0;
        for (const wxPoint& d : dots) {
            count += PixelAt(shown, d) == kFocus ? 1 : 0;
        }
        return count;
    };
    ASSERT_FALSE(choice->HasFocus());
    // Without focus under a quarter of those pixels may happen to match the focus colour.
    EXPECT_LT(dotsInFocusColour(CaptureWindow(choice)), dots.size() / 4);
    ASSERT_TRUE(window.Focus(choice));
    // With focus every opaque pixel of the outline shows the focus colour.
    EXPECT_EQ(dotsInFocusColour(CaptureWindow(choice)), dots.size());

    choice->focusFrame = false;
    EXPECT_LT(dotsInFocusColour(CaptureWindow(choice)), dots.size() / 4)
        << "a skin that is not focusable shows no outline";
}

TEST_F(ChoiceTest, BoldTextDrawsTheFaceTextBold) {
    TestChoice* choice = MakeSkinned();
    const int normal = CountColour(CaptureWindow(choice), choice->GetTextRect(), kNormalText);
    choice->boldText = true;
    // Refitting after switching to bold keeps the wider text inside the control.
    choice->FitToItems();
    const int bold = CountColour(CaptureWindow(choice), choice->GetTextRect(), kNormalText);
    // Bold must paint at least a quarter more text pixels than the normal weight.
    EXPECT_GT(bold, normal * 5 / 4) << normal << " pixels in the normal weight";
}

TEST_F(ChoiceTest, UnskinnedControlShowsTheToolkitFaceAndItsText) {
    TestChoice* choice = Make({"Plain item"});
    choice->SetSelection(0);
    choice->colNormal = kNormalText;
    // Without a skin there is no strip; the toolkit draws the face.
    EXPECT_EQ(choice->strip, nullptr);
    const wxImage shown = CaptureWindow(choice);
    EXPECT_GT(CountColour(shown, choice->GetTextRect(), choice->colNormal), 0);
}

// --- list rows ---

TEST_F(ChoiceTest, ListRowsUseTheListColoursAndRowSize) {
    TestChoice* choice = MakeSkinned();
    choice->colListBack = wxColour(176, 176, 192);
    choice->colListSelBack = wxColour(48, 48, 64);
    choice->colListText = wxColour(0, 90, 0);
    choice->colListSelText = wxColour(250, 250, 0);
    Open(choice);
    wxVListBox* list = choice->List();
    // Each row is itemHeight, 20 pixels high.
    EXPECT_EQ(list->GetItemRect(0).height, 20);
    // -1 leaves the row width to the toolkit when there are no item images.
    EXPECT_EQ(choice->MeasureItemWidth(0), -1) << "the toolkit measures the text";
    ASSERT_TRUE(HoverRow(PointerRoad::kSimulator, choice, 1));
    const wxImage shown = CaptureWindow(list);
    // Three pixels in from the right edge, beside the text, where only the row background shows.
    const int right = list->GetClientSize().x - 3;
    EXPECT_EQ(PixelAt(shown, {right, list->GetItemRect(1).y + 10}), choice->colListSelBack)
        << "the row under the pointer is the selected one";
    EXPECT_EQ(PixelAt(shown, {right, list->GetItemRect(2).y + 10}), choice->colListBack);
    const wxRect selected = list->GetItemRect(1), other = list->GetItemRect(2);
    EXPECT_GT(CountColour(shown, selected, choice->colListSelText), 0);
    EXPECT_EQ(CountColour(shown, selected, choice->colListText), 0);
    EXPECT_GT(CountColour(shown, other, choice->colListText), 0);
    EXPECT_EQ(CountColour(shown, other, choice->colListSelText), 0);
}

TEST_F(ChoiceTest, ItemImagesDrawBeforeTheTextAndSetTheRowSize) {
    TestChoice* choice = MakeSkinned();
    const auto png = ColourStrip({{250, 0, 0}, {0, 0, 250}});
    choice->SetItemImages(png.data(), static_cast<int>(png.size()), 2);
    ASSERT_NE(choice->itemImages, nullptr);
    EXPECT_EQ(choice->itemImages->GetImageCount(), 2);
    // Index 3, after the three skinned items, with image 1, the blue frame.
    choice->AppendItem("With image", true, 0, wxString(), 1);
    // 16-pixel images are lower than itemHeight 20, so rows stay 20 high.
    EXPECT_EQ(choice->MeasureItem(0), 20) << "images lower than itemHeight";
    EXPECT_EQ(choice->MeasureItemWidth(0), choice->GetSize().x - 2) << "the fitted width";
    Open(choice);
    wxVListBox* list = choice->List();
    const wxImage shown = CaptureWindow(list);
    const int top = list->GetItemRect(3).y;
    // The 16-high image is centred in the 20-high row: (20 - 16) / 2 = 2 pixels down.
    EXPECT_EQ(PixelAt(shown, {5, top + 2}), wxColour(0, 0, 250)) << "at y = top + (20 - 16) / 2";
    EXPECT_NE(PixelAt(shown, {5, top + 1}), wxColour(0, 0, 250));
    EXPECT_NE(PixelAt(shown, {5, list->GetItemRect(0).y + 8}), wxColour(0, 0, 250))
        << "rows without an image index draw none";
    // The text follows the image and the margin; without an image only the
    // margin (antialiasing may reach one pixel left of it).
    auto textLeft = [&](int row) {
        const wxRect rect = list->GetItemRect(row);
        const wxColour back = PixelAt(shown, {rect.GetRight() - 2, rect.y + 1});
        for (int x = 0; x < rect.width; ++x) {
            for (int y = rect.y; y < rect.GetBottom(); ++y) {
                const wxColour c = PixelAt(shown, {x, y});
                if (c != back && c != wxColour(0, 0, 250)) {
                    return x;
                }
            }
        }
        return rect.width;
    };
    // Row 3's text starts after the 12-wide image plus the margin; row 2 has no image, so only the
    // margin.
    EXPECT_GE(textLeft(3), 12 + choice->textMargin - 1);
    EXPECT_LT(textLeft(3), 12 + choice->textMargin + 4);
    EXPECT_GE(textLeft(2), choice->textMargin - 1);
    EXPECT_LT(textLeft(2), choice->textMargin + 4);
    choice->Dismiss();

    // An image taller than itemHeight fills its row from the row's top.
    wxImage tallImage(24, 30);
    tallImage.SetRGB(wxRect(0, 0, 24, 30), 0, 160, 0);
    const auto tall = Png(tallImage);
    choice->SetItemImages(tall.data(), static_cast<int>(tall.size()), 1);
    EXPECT_EQ(choice->MeasureItem(0), 30) << "rows at least as high as the images";
    choice->AppendItem("Tall image", false, 0, wxString(), 0);
    Open(choice);
    const wxRect row = list->GetItemRect(4);
    ASSERT_EQ(row.height, 30);
    const wxImage rows = CaptureWindow(list);
    // The image's top and bottom rows are both inside the 30-high row.
    EXPECT_EQ(PixelAt(rows, {5, row.y}), wxColour(0, 160, 0)) << "not cut off at the top";
    EXPECT_EQ(PixelAt(rows, {5, row.GetBottom()}), wxColour(0, 160, 0)) << "nor short below";
}

// --- the information pop-up over the list ---

class ChoicePopupTest : public ChoiceTest, public testing::WithParamInterface<PointerRoad> {};

TEST_P(ChoicePopupTest, ShowsBesideTheHoveredRowAndGoesOnLeaveAndCloseUp) {
    const PointerRoad road = GetParam();
    TestChoice* choice = MakeSkinned();
    InfoPop* popup = choice->popup;
    Open(choice);
    const wxRect dropDown = choice->GetPopupWindow()->GetScreenRect();
    // The list's top-left is the control's bottom-left on screen.
    EXPECT_EQ(dropDown.GetTopLeft(), choice->ClientToScreen(wxPoint(0, choice->GetSize().y)))
        << "the list opens below the control";

    ASSERT_TRUE(HoverRow(road, choice, 0));
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->lines, Strings({"Short", "The first item"}));
    // Beside the list at the height of the row: with the list below the
    // control, the drop-down's width and the control's height plus the rows
    // above, in the control's client coordinates.
    const auto besideRow = [&](int row) {
        return choice->ClientToScreen(
            wxPoint(dropDown.width, choice->GetSize().y + row * choice->itemHeight));
    };
    EXPECT_EQ(popup->GetScreenPosition(), besideRow(0));

    ASSERT_TRUE(HoverRow(road, choice, 1));
    EXPECT_FALSE(popup->IsShown()) << "a row without a description hides the pop-up";
    ASSERT_TRUE(HoverRow(road, choice, 0));
    EXPECT_TRUE(popup->IsShown()) << "and back on the first row it shows again";
    ASSERT_TRUE(HoverRow(road, choice, 2));
    EXPECT_EQ(popup->lines.size(), 3u);
    EXPECT_EQ(popup->GetScreenPosition(), besideRow(2));

    // Moving within the row neither measures nor moves it again.
    const wxSize size = popup->GetSize();
    popup->margin = 30;
    popup->Move(5, 5);
    EventCounter moves(choice->List(), wxEVT_MOTION);
    ASSERT_TRUE(MovePointer(road, RowCentre(choice, 2) + wxPoint(6, 3)));
    ASSERT_TRUE(PumpUntil([&] { return moves.count > 0; }, 10000));
    EXPECT_EQ(popup->GetSize(), size);
    EXPECT_EQ(popup->GetScreenPosition(), wxPoint(5, 5));
    // Restores the margin changed above.
    popup->margin = 4;

    // Leaving the list hides it.
    ASSERT_TRUE(MovePointer(road, dropDown.GetBottomLeft() + wxPoint(-15, 30)));
    ASSERT_TRUE(PumpUntil([&] { return !popup->IsShown(); }, 10000));
    EXPECT_EQ(choice->lastItem, -1);

    // Closing the list hides it too: a click on a row selects and closes.
    ASSERT_TRUE(HoverRow(road, choice, 2));
    ASSERT_TRUE(popup->IsShown());
    // A click on the hovered row selects it and closes the list.
    ASSERT_TRUE(PressButton(road));
    ASSERT_TRUE(ReleaseButton(road));
    ASSERT_TRUE(PumpUntil([&] { return !choice->IsPopupShown(); }, 10000));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(choice->lastItem, 2) << "a close-up keeps the row";
    ASSERT_TRUE(PumpUntil([&] { return Choices() == 1; }, 10000));
    EXPECT_EQ(window.received.back().integer, 2);
    // The only recorded event is the choice; no combo box event was passed up.
    EXPECT_EQ(window.received.size(), 1u) << "no combo box event reaches the parent";
    EXPECT_EQ(choice->GetSelection(), 2);
}

// Instances are named by RoadName of their pointer road.
INSTANTIATE_TEST_SUITE_P(Pointer, ChoicePopupTest,
                         testing::Values(PointerRoad::kSimulator, PointerRoad::kXdotool),
                         [](const testing::TestParamInfo<PointerRoad>& info) {
                             return std::string(RoadName(info.param));
                         });

// As a hand does it: a click on the row closes the list, a click on the
// face opens it again, and the pointer comes back to that row.
TEST_F(ChoiceTest, ReopenedListShowsThePopupOfTheRowLastShown) {
    // xdotool gives real pointer events, as from a hand.
    TestChoice* choice = MakeSkinned();
    const PointerRoad road = PointerRoad::kXdotool;
    auto clickOpen = [&] { return OpenByClick(choice, road, FacePoint(choice)); };
    ASSERT_TRUE(clickOpen());
    ASSERT_TRUE(HoverRow(road, choice, 0));
    ASSERT_TRUE(choice->popup->IsShown());
    ASSERT_TRUE(PressButton(road));
    ASSERT_TRUE(ReleaseButton(road));
    ASSERT_TRUE(PumpUntil([&] { return !choice->IsPopupShown(); }, 10000));
    EXPECT_FALSE(choice->popup->IsShown());
    EXPECT_EQ(choice->lastItem, 0) << "a close-up keeps the row";

    ASSERT_TRUE(clickOpen());
    ASSERT_TRUE(HoverRow(road, choice, 0));
    EXPECT_TRUE(PumpUntil([&] { return choice->popup->IsShown(); }, 10000))
        << "the pointer on the same row again";
}

TEST_F(ChoiceTest, PopupBesideTheRowOfAListOpenAbove) {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // 60 pixels above the screen's bottom leave no room below, so the list opens above.
    window.frame->Move(40, screen.height - 60);
    ASSERT_TRUE(PumpUntil([&] { return window.frame->GetScreenPosition().y == screen.height - 60; },
                          10000));
    TestChoice* choice = MakeSkinned();
    Open(choice);
    const wxRect dropDown = choice->GetPopupWindow()->GetScreenRect();
    ASSERT_LE(dropDown.GetBottom(), choice->GetScreenPosition().y) << "the list opens above";
    ASSERT_TRUE(HoverRow(PointerRoad::kXdotool, choice, 2));
    EXPECT_EQ(choice->popup->GetScreenPosition(), PopupPlace(choice, 2));
    // Row 2 lies 2 * itemHeight, 40 pixels, below the drop-down's top.
    EXPECT_EQ(PopupPlace(choice, 2).y, dropDown.y + 2 * choice->itemHeight);
}

TEST_F(ChoiceTest, PopupBesideTheRowOfAScrolledList) {
    TestChoice* choice = MakeSkinned();
    // Forty more items, each with a one-line description, so the list must scroll.
    for (int i = 0; i < 40; ++i) {
        choice->AppendItem(wxString::Format("Item %d", i), false, i,
                           wxString::Format("About %d", i));
    }
    // A refit after appending without fitting.
    choice->FitToItems();
    Open(choice);
    wxVListBox* list = choice->List();
    ASSERT_LT(list->GetVisibleRowsEnd(), list->GetItemCount()) << "the list scrolls";
    list->ScrollToRow(20);
    ASSERT_EQ(list->GetVisibleRowsBegin(), 20u);
    ASSERT_TRUE(HoverRow(PointerRoad::kXdotool, choice, 22));
    // Row 22 follows the three skinned items, so it is "Item 19" and its description "About 19".
    EXPECT_EQ(choice->popup->lines[0], "About 19");
    EXPECT_EQ(choice->popup->GetScreenPosition(), PopupPlace(choice, 22));
    // With row 20 at the top, row 22 is the third visible row, 2 * 20 pixels down.
    EXPECT_EQ(PopupPlace(choice, 22).y, choice->GetPopupWindow()->GetScreenPosition().y + 40)
        << "the third visible row";
}

TEST_F(ChoiceTest, PopupStaysOnTheScreenBesideAListAtItsEdge) {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // 200 pixels from the screen's right edge leave no room right of the list.
    window.frame->Move(screen.width - 200, screen.height - 60);
    ASSERT_TRUE(PumpUntil([&] { return window.frame->GetScreenPosition().x == screen.width - 200; },
                          10000));
    TestChoice* choice = MakeSkinned();
    Open(choice);
    const wxRect dropDown = choice->GetPopupWindow()->GetScreenRect();
    ASSERT_TRUE(HoverRow(PointerRoad::kXdotool, choice, 2));
    const wxRect shown = choice->popup->GetScreenRect();
    EXPECT_TRUE(screen.Contains(shown)) << shown.x << "," << shown.y << " " << shown.width;
    // The pop-up ends just left of the list when the right side is full.
    EXPECT_EQ(shown.GetRight() + 1, dropDown.x) << "left of the list where the right is full";
    EXPECT_EQ(shown.y, PopupPlace(choice, 2).y);
}

TEST_F(ChoiceTest, PopupTallerThanTheRoomBelowMovesUp) {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // 170 pixels from the bottom: the list fits below, a tall pop-up does not.
    window.frame->Move(40, screen.height - 170);
    ASSERT_TRUE(PumpUntil(
        [&] { return window.frame->GetScreenPosition().y == screen.height - 170; }, 10000));
    TestChoice* choice = MakeSkinned();
    // A title and eight more lines make the pop-up taller than the room at its row.
    choice->AppendDescribed("Long story", "Title\n2\n3\n4\n5\n6\n7\n8\n9");
    Open(choice);
    ASSERT_GE(choice->GetPopupWindow()->GetScreenPosition().y, choice->GetScreenRect().GetBottom())
        << "the list opens below";
    ASSERT_TRUE(HoverRow(PointerRoad::kXdotool, choice, 3));
    const wxRect shown = choice->popup->GetScreenRect();
    // At its row the pop-up would run past the screen's bottom.
    ASSERT_GT(PopupPlace(choice, 3).y + shown.height, screen.GetBottom() + 1)
        << "too tall for its row";
    EXPECT_EQ(shown.GetBottom(), screen.GetBottom()) << "moved up to the screen's edge";
    EXPECT_EQ(shown.x, choice->GetPopupWindow()->GetScreenRect().GetRight() + 1);
}

TEST_F(ChoiceTest, DescriptionOfNoLinesShowsNoPopup) {
    TestChoice* choice = MakeSkinned();
    // A description of blank lines only.
    choice->AppendDescribed("Blank lines", "\n\n");
    Open(choice);
    ASSERT_TRUE(HoverRow(PointerRoad::kSimulator, choice, 0));
    ASSERT_TRUE(choice->popup->IsShown());
    ASSERT_TRUE(HoverRow(PointerRoad::kSimulator, choice, 3));
    // A description with no lines after the blank ones are dropped hides the pop-up.
    EXPECT_FALSE(choice->popup->IsShown());
    EXPECT_TRUE(choice->popup->lines.empty());
}

TEST_F(ChoiceTest, PopupGoesWithItsControl) {
    TestChoice* choice = MakeSkinned();
    Open(choice);
    ASSERT_TRUE(HoverRow(PointerRoad::kSimulator, choice, 0));
    // The weak reference clears when the pop-up is destroyed.
    wxWeakRef<InfoPop> popup(choice->popup);
    ASSERT_TRUE(popup->IsShown());
    choice->Destroy();
    EXPECT_FALSE(popup) << "destroyed with the control, open list and all";
    // No top-level window left is an InfoPop.
    for (wxWindow* top : wxTopLevelWindows) {
        EXPECT_EQ(dynamic_cast<InfoPop*>(top), nullptr);
    }
    PumpFor(50);

    // A choice box that never got a window frees its pop-up too.
    auto bare = std::make_unique<zrbChoice>();
    wxWeakRef<InfoPop> unused(bare->popup);
    ASSERT_TRUE(unused);
    EXPECT_FALSE(unused->IsShown());
    bare.reset();
    EXPECT_FALSE(unused);
}

// --- the choice event ---

TEST_F(ChoiceTest, SelectionReachesTheParentQueuedAsAChoiceEvent) {
    TestChoice* choice = MakeSkinned();
    // Set to the control first, so a null afterwards shows the handler ran and found no event
    // object.
    wxObject* source = choice;
    window.panel->Bind(wxEVT_CHOICE, [&](wxCommandEvent& event) {
        source = event.GetEventObject();
        event.Skip();
    });
    // A combo box selection of item 2 handed to the control's own handler.
    wxCommandEvent select(wxEVT_COMBOBOX, choice->GetId());
    select.SetInt(2);
    select.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(select);
    EXPECT_TRUE(window.received.empty()) << "not while the control's handler runs";
    ASSERT_TRUE(PumpUntil([&] { return Choices() == 1; }, 10000));
    // More pumping so a late second event would also be seen.
    PumpFor(30);
    ASSERT_EQ(window.received.size(), 1u) << "the combo box event is not passed on";
    EXPECT_EQ(window.received[0].type, wxEVT_CHOICE);
    EXPECT_EQ(window.received[0].id, 120);
    EXPECT_EQ(window.received[0].integer, 2);
    EXPECT_EQ(source, nullptr) << "no event object";
}

TEST_F(ChoiceTest, ParentMayDestroyTheControlOnItsChoice) {
    TestChoice* choice = MakeSkinned();
    wxWeakRef<TestChoice> alive(choice);
    window.panel->Bind(wxEVT_CHOICE, [&](wxCommandEvent& event) {
        // Deleting through the weak reference clears it, which ends the wait below.
        delete alive.get();
        event.Skip();
    });
    Open(choice);
    ASSERT_TRUE(HoverRow(PointerRoad::kXdotool, choice, 1));
    ASSERT_TRUE(PressButton(PointerRoad::kXdotool));
    ASSERT_TRUE(ReleaseButton(PointerRoad::kXdotool));
    ASSERT_TRUE(PumpUntil([&] { return !alive; }, 10000));
    // More pumping after the deletion lets any event queued by the control surface.
    PumpFor(50);
    ASSERT_EQ(Choices(), 1);
    EXPECT_EQ(window.received[0].integer, 1);
}

// --- the keyboard ---

TEST_F(ChoiceTest, TakesTheFocusAndTheKeysOfTheKeyboard) {
    KeyRow(window, {20, 20}).ExpectTheKeysReachTheChoice();
}

TEST_F(ChoiceTest, LetterInTheOpenListSendsOneEventPerPick) {
    KeyRow(window, {20, 20}).ExpectOneEventPerPickInTheOpenList();
}

// --- guards ---

TEST_F(ChoiceTest, ItemsOutsideTheListOrImagesDrawNothing) {
    TestChoice* choice = MakeSkinned();
    const auto png = ColourStrip({{250, 0, 0}, {0, 0, 250}});
    choice->SetItemImages(png.data(), static_cast<int>(png.size()), 2);
    // Image index 5 with only two frames loaded.
    choice->AppendItem("Image beyond the list", false, 0, wxString(), 5);
    wxBitmap canvas(200, 20);
    // Draws one item into a white 200x20 bitmap; the bitmap is taken out of the DC before it is
    // read.
    auto draw = [&](int item, int flags) {
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        choice->DrawItem(dc, wxRect(0, 0, 200, 20), item, flags);
        dc.SelectObject(wxNullBitmap);
        return canvas.ConvertToImage();
    };
    const wxRect all(0, 0, 200, 20);
    // With wxODCB_PAINTING_CONTROL for the face and without it for a list row.
    for (int flags : {0, int(wxODCB_PAINTING_CONTROL)}) {
        // 99 and -2 are outside the list; 4 is one past the last index of four items.
        for (int item : {99, -2, 4}) {
            SCOPED_TRACE(testing::Message() << "item " << item << " flags " << flags);
            // Every one of the 200 * 20 = 4000 pixels stays white.
            EXPECT_EQ(CountColour(draw(item, flags), all, *wxWHITE), 200 * 20);
        }
    }
    // Row 3 is the appended item with image index 5.
    const wxImage row = draw(3, 0);
    EXPECT_EQ(CountColour(row, all, wxColour(0, 0, 250)), 0) << "no image for index 5 of 2";
    EXPECT_EQ(CountColour(row, all, wxColour(250, 0, 0)), 0);
    int left = 0;
    // Counts columns from the left that are wholly white until the first one holding text.
    while (left < 200 && CountColour(row, wxRect(left, 0, 1, 20), *wxWHITE) == 20) {
        ++left;
    }
    EXPECT_LT(left, 200) << "the text is drawn";
    EXPECT_LT(left, choice->textMargin + 12) << "no room kept for an image that is not drawn";
}

TEST_F(ChoiceTest, MotionOutsideEveryRowDoesNothing) {
    TestChoice* choice = MakeSkinned();
    Open(choice);
    wxVListBox* list = choice->List();
    const wxSize client = list->GetClientSize();
    // One point just outside each edge of the list's client area.
    for (const wxPoint& at :
         {wxPoint(10, -5), wxPoint(-5, 10), wxPoint(client.x + 3, 10), wxPoint(10, client.y + 3)}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(at);
        motion.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(motion);
        EXPECT_EQ(choice->lastItem, -1);
        EXPECT_FALSE(choice->popup->IsShown());
    }
}

TEST_F(ChoiceTest, EmptyOrBrokenSkinsComposeNothing) {
    TestChoice* choice = MakeSkinned();
    // A default skin with no template data.
    ButtonSkin missing;
    choice->SetSkin(missing);
    EXPECT_EQ(choice->strip, nullptr);
    // Drawing without a strip must still work.
    CaptureWindow(choice);
    ButtonSkin broken = ChoiceSkin();
    const unsigned char junk[] = {1, 2, 3, 4};
    broken.templateData = junk;
    broken.templateSize = sizeof junk;
    choice->SetSkin(broken);
    EXPECT_EQ(choice->strip, nullptr);
    // Appending refits while the control has no strip.
    choice->AppendDescribed("Refits without a skin", wxString());
    CaptureWindow(choice);
    Open(choice);
    CaptureWindow(choice);
    choice->Dismiss();
    // Templates too narrow for three frames, and one just wide enough.
    for (int width : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "template " << width << " wide");
        const auto narrow = Png(wxImage(width, 4));
        ButtonSkin thin = ChoiceSkin();
        thin.templateData = narrow.data();
        thin.templateSize = static_cast<int>(narrow.size());
        choice->SetSkin(thin);
        EXPECT_EQ(choice->strip != nullptr, width == 3);
        CaptureWindow(choice);
    }
}

TEST_F(ChoiceTest, ItemImageStripsThatDoNotSplitAreRefused) {
    TestChoice* choice = MakeSkinned();
    // 50 wide: 3 does not divide it, 0 and -2 are no frame counts, 51 frames would be narrower
    // than a pixel; junk bytes and null data do not decode.
    const auto uneven = ColourStrip({{250, 0, 0}, {0, 0, 250}}, 25);  // 50 wide
    const unsigned char junk[] = {9, 9, 9};
    struct Case {
        const unsigned char* data;
        int size;
        int frames;
    };
    const Case cases[] = {{uneven.data(), static_cast<int>(uneven.size()), 3},
                          {uneven.data(), static_cast<int>(uneven.size()), 0},
                          {uneven.data(), static_cast<int>(uneven.size()), -2},
                          {uneven.data(), static_cast<int>(uneven.size()), 51},
                          {junk, sizeof junk, 1},
                          {nullptr, 100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frames " << c.frames << " size " << c.size);
        choice->SetItemImages(c.data, c.size, c.frames);
        EXPECT_EQ(choice->itemImages, nullptr);
        // With no item images rows stay itemHeight, 20 high.
        EXPECT_EQ(choice->MeasureItem(0), 20);
    }
    // Two frames split the 50-wide strip into 25x16.
    choice->SetItemImages(uneven.data(), static_cast<int>(uneven.size()), 2);
    ASSERT_NE(choice->itemImages, nullptr);
    EXPECT_EQ(choice->itemImages->GetSize(), wxSize(25, 16));
}

// --- the pop-up window itself ---

TEST_F(ChoiceTest, InfoPopShowsTitleAndLinesInItsColours) {
    TestChoice* choice = MakeSkinned();
    ASSERT_TRUE(window.Focus(choice));
    InfoPop* popup = choice->popup;
    // The empty third line is dropped, leaving three lines.
    popup->SetText("Title line\nSecond line\n\nA rather longer fourth line");
    ASSERT_EQ(popup->lines.size(), 3u);
    EXPECT_EQ(popup->lines[2], "A rather longer fourth line");
    // The title is measured in bold; every line is measured in the normal weight, the title too,
    // which the max leaves harmless.
    int widest = TextWidth(popup, "Title line", true);
    for (const wxString& line : popup->lines) {
        widest = std::max(widest, TextWidth(popup, line, false));
    }
    EXPECT_GT(popup->lineHeight, 0);
    // Width is the widest line plus 8, height three lines plus 4: with lineHeight 15 that is 49.
    EXPECT_EQ(popup->GetClientSize(), wxSize(widest + 8, 3 * popup->lineHeight + 4));
    // The title is measured and drawn in bold.
    popup->SetText("A wide bold title line\nx");
    EXPECT_EQ(popup->GetClientSize().x, TextWidth(popup, "A wide bold title line", true) + 8);
    popup->ShowAt(300, 200);
    // The title's colour spans more than the normal-weight title would, so it is drawn bold.
    EXPECT_GT(ColourBox(CaptureWindow(popup->panel), wxColour(0, 128, 255)).width,
              TextWidth(popup, "A wide bold title line", false));
    // Back to the four-line text for the pixel checks below.
    popup->SetText("Title line\nSecond line\n\nA rather longer fourth line");

    popup->ShowAt(300, 200);
    EXPECT_EQ(popup->GetScreenPosition(), wxPoint(300, 200));
    EXPECT_TRUE(popup->HasFlag(wxFRAME_NO_TASKBAR));
    const wxImage shown = CaptureWindow(popup->panel);
    // The outermost pixels are the grey border.
    EXPECT_EQ(PixelAt(shown, {0, 0}), wxColour(192, 192, 192)) << "border";
    EXPECT_EQ(PixelAt(shown, {shown.GetWidth() - 1, shown.GetHeight() - 1}),
              wxColour(192, 192, 192));
    EXPECT_EQ(PixelAt(shown, {1, 1}), wxColour(64, 64, 96)) << "background";
    const int h = popup->lineHeight;
    // The title band starts at y 2 and is one line high; the two lines below follow.
    const wxRect title(1, 2, shown.GetWidth() - 2, h), rest(1, 2 + h, shown.GetWidth() - 2, 2 * h);
    EXPECT_GT(CountColour(shown, title, wxColour(0, 128, 255)), 0);
    EXPECT_EQ(CountColour(shown, rest, wxColour(0, 128, 255)), 0);
    EXPECT_GT(CountColour(shown, rest, wxColour(255, 255, 220)), 0);
    EXPECT_EQ(CountColour(shown, title, wxColour(255, 255, 220)), 0);
    const wxRect text = ColourBox(shown, wxColour(255, 255, 220));
    // The body text starts 4 to 6 pixels from the left.
    EXPECT_GE(text.x, 4) << "the margin";
    EXPECT_LE(text.x, 6);
    // Showing the pop-up left the focus on the control and did not activate the pop-up.
    EXPECT_TRUE(choice->HasFocus()) << "showing takes no focus";
    EXPECT_FALSE(popup->IsActive());

    // A text of no lines keeps the size and paints an empty box.
    const wxSize size = popup->GetClientSize();
    popup->SetText("\n\n\n");
    EXPECT_TRUE(popup->lines.empty());
    EXPECT_EQ(popup->GetClientSize(), size);
    const wxImage empty = CaptureWindow(popup->panel);
    // Every pixel inside the border is background, so nothing is drawn.
    EXPECT_EQ(CountColour(empty, wxRect(1, 1, size.x - 2, size.y - 2), wxColour(64, 64, 96)),
              (size.x - 2) * (size.y - 2));
    // An empty string also keeps the size.
    popup->SetText(wxString());
    EXPECT_EQ(popup->GetClientSize(), size);
    popup->Hide();
}

}  // namespace
