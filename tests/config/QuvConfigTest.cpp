// The entries that need the GUI library: colours, fonts, window placement
// on real frames, and the tree view on a real tree control.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include "EntryAttributes.h"
#include "GuiTest.h"
#include "QuvConfig.h"

namespace {

// WriteColor stores only red, green and blue as "r,g,b", so the alpha read back is 255 whatever
// the colour held. An invalid colour writes an empty value.
TEST(QuvConfigColor, WriteAndReadBack) {
    QuvConfig config;
    config.WriteColor(kSec, "c", wxColour(10, 20, 30, 128));
    EXPECT_EQ(ValOf(config, "c"), "10,20,30");
    EXPECT_EQ(config.GetEntryType(kSec, "c"), QuvStore::typeColor);
    wxColour colour(1, 1, 1, 7);
    config.ReadColor(kSec, "c", colour);
    EXPECT_EQ(colour, wxColour(10, 20, 30, 255));

    config.WriteColor(kSec, "bad", wxColour());
    EXPECT_EQ(ValOf(config, "bad"), "");
}

// One case: the stored text, the colour before ReadColor and the colour expected after it.
struct ColorCase {
    const char* text;
    wxColour start;
    wxColour expected;
};

TEST(QuvConfigColor, Texts) {
    // Each field wraps to a byte, so 300 gives 44 and -1 gives 255, and fields past the third are
    // ignored. An unreadable field keeps that channel, which is 0 for an invalid start colour.
    // Texts with fewer than three fields, or none readable, leave the colour unchanged, alpha
    // included.
    const ColorCase cases[] = {
        {"1,2,3", wxColour(9, 9, 9, 9), wxColour(1, 2, 3, 255)},
        {"300,-1,5,extra", wxColour(9, 9, 9), wxColour(44, 255, 5)},
        {"x,2,3", wxColour(9, 9, 9), wxColour(9, 2, 3)},
        {"x,2,3", wxColour(), wxColour(0, 2, 3)},
        {"1,2", wxColour(9, 9, 9, 9), wxColour(9, 9, 9, 9)},
        {",,", wxColour(9, 9, 9, 9), wxColour(9, 9, 9, 9)},
    };
    for (const ColorCase& c : cases) {
        QuvConfig config;
        config.WriteTyped(kSec, "c", c.text, QuvStore::typeColor);
        wxColour colour = c.start;
        // The final true writes the value back when the entry is empty, as MissingEntry shows;
        // here the existing text is left as written.
        config.ReadColor(kSec, "c", colour, true);
        EXPECT_EQ(colour, c.expected) << c.text;
        EXPECT_EQ(ValOf(config, "c"), c.text);
    }
}

TEST(QuvConfigColor, MissingEntry) {
    QuvConfig config;
    wxColour colour(4, 5, 6);
    // A plain read of a missing entry leaves the colour untouched and an empty String entry
    // behind. The second read, with true, replaces that entry with the colour as a Color entry.
    config.ReadColor(kSec, "c", colour);
    EXPECT_EQ(colour, wxColour(4, 5, 6));
    EXPECT_EQ(TypeOf(config, "c"), "String");
    EXPECT_EQ(ValOf(config, "c"), "");
    config.ReadColor(kSec, "c", colour, true);
    EXPECT_EQ(TypeOf(config, "c"), "Color");
    EXPECT_EQ(ValOf(config, "c"), "4,5,6");
}

TEST(QuvConfigFont, WriteAndReadBack) {
    const wxFont fonts[] = {
        wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Italic().Bold().Underlined()),
        wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE).Light()),
        wxFont(wxFontInfo(20).Family(wxFONTFAMILY_ROMAN).Slant()),
        *wxNORMAL_FONT,
    };
    for (const wxFont& font : fonts) {
        QuvConfig config;
        config.WriteFont(kSec, "f", font);
        // The stored weight field uses 92 for bold, 91 for light and 90 for any other weight.
        const int weight = font.GetWeight() == wxFONTWEIGHT_BOLD    ? 92
                           : font.GetWeight() == wxFONTWEIGHT_LIGHT ? 91
                                                                    : 90;
        EXPECT_EQ(ValOf(config, "f"),
                  wxString::Format("%d,%d,%d,%d,%d,%s", font.GetPointSize(), font.GetFamily(),
                                   font.GetStyle(), weight, font.GetUnderlined() ? 1 : 0,
                                   font.GetFaceName()));
        EXPECT_EQ(config.GetEntryType(kSec, "f"), QuvStore::typeFont);
        wxFont read;
        config.ReadFont(kSec, "f", read);
        ASSERT_TRUE(read.IsOk());
        // The family is not compared on read-back, only the size, style, weight, underline and
        // face.
        EXPECT_EQ(read.GetPointSize(), font.GetPointSize());
        EXPECT_EQ(read.GetStyle(), font.GetStyle());
        EXPECT_EQ(read.GetWeight(), font.GetWeight());
        EXPECT_EQ(read.GetUnderlined(), font.GetUnderlined());
        EXPECT_EQ(read.GetFaceName(), font.GetFaceName());
    }
    QuvConfig config;
    config.WriteFont(kSec, "bad", wxFont());
    EXPECT_EQ(ValOf(config, "bad"), "");
}

TEST(QuvConfigFont, Texts) {
    QuvConfig config;
    const wxFont start(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).Bold());

    // Five fields (an empty face name): the family's face, never an invalid font.
    config.WriteTyped(kSec, "f", "14,76,93,90,1", QuvStore::typeFont);
    wxFont font = start;
    config.ReadFont(kSec, "f", font);
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPointSize(), 14);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_TELETYPE);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_TRUE(font.GetUnderlined());

    // A face this machine lacks keeps the font usable.
    config.WriteTyped(kSec, "f", "10,74,90,92,0,No Such Face,cut", QuvStore::typeFont);
    font = wxFont();
    config.ReadFont(kSec, "f", font);
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetFaceName(), "No Such Face");
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);

    // Fields out of range leave their part of the font.
    config.WriteTyped(kSec, "f", "0,99,91,500,x,Sans", QuvStore::typeFont);
    font = start;
    config.ReadFont(kSec, "f", font);
    ASSERT_TRUE(font.IsOk());
    // Size 0 and weight 500 keep the start font's 11 points and bold; the unreadable underline
    // field leaves it off, as in the start font.
    EXPECT_EQ(font.GetPointSize(), 11);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_FALSE(font.GetUnderlined());
    config.WriteTyped(kSec, "f", "99999999,74,90,90,0,Sans", QuvStore::typeFont);
    // ReadFont returns the font it filled, so the call can be chained, and a size of 99999999 is
    // refused just like 0.
    EXPECT_EQ(config.ReadFont(kSec, "f", font).GetPointSize(), 11);

    // Fewer than five fields: nothing changes, nothing is written.
    config.WriteTyped(kSec, "f", "12,74,90,90", QuvStore::typeFont);
    font = start;
    config.ReadFont(kSec, "f", font, true);
    EXPECT_EQ(font, start);
    EXPECT_EQ(ValOf(config, "f"), "12,74,90,90");
}

TEST(QuvConfigFont, MissingEntry) {
    QuvConfig config;
    wxFont font(wxFontInfo(13).Family(wxFONTFAMILY_SWISS));
    config.ReadFont(kSec, "f", font);
    EXPECT_EQ(TypeOf(config, "f"), "String");
    config.ReadFont(kSec, "f", font, true);
    EXPECT_EQ(TypeOf(config, "f"), "Font");
    // The face name depends on the fonts installed, so only the fields before it are checked.
    EXPECT_TRUE(ValOf(config, "f").StartsWith("13,74,90,90,0,"));
}

class WindowPlacement : public testing::Test {
  protected:
    // Frames are kept in the list so TearDown can destroy them even when a test stops at an
    // ASSERT.
    wxFrame* NewFrame(const wxPoint& pos, const wxSize& size) {
        frames_.push_back(new wxFrame(nullptr, wxID_ANY, "placement", pos, size));
        return frames_.back();
    }
    void TearDown() override {
        for (wxFrame* frame : frames_) {
            // Destroy defers deletion to the event loop, so the pump afterwards lets the frames go
            // before the next test.
            frame->Destroy();
        }
        PumpFor(50);
    }
    static bool Placed(wxFrame* frame, const wxRect& rect) {
        // The window system may apply a position or size after Show returns, so the rect is
        // checked repeatedly within the 3000 limit rather than once.
        return PumpUntil([&] { return frame->GetRect() == rect; }, 3000);
    }

    QuvConfig config;
    std::vector<wxFrame*> frames_;
};

TEST_F(WindowPlacement, SaveRecordsTheFrame) {
    wxFrame* shown = NewFrame(wxPoint(50, 60), wxSize(300, 200));
    shown->Show();
    ASSERT_TRUE(Placed(shown, wxRect(50, 60, 300, 200)));
    config.SaveWindowPos("Internal", "WindowPos", shown);
    EXPECT_EQ(config.GetEntryType("Internal", "WindowPos"), QuvStore::typeWindowPos);
    // The last two fields follow IsActive and visibility. The active flag is read from the frame
    // because focus depends on the desktop, and the hidden frame below ends in 0.
    EXPECT_EQ(config.FindNode("Internal/WindowPos")->GetAttribute("val"),
              wxString::Format("50,60,300,200,0,%d,1", shown->IsActive() ? 1 : 0));

    wxFrame* hidden = NewFrame(wxPoint(5, 6), wxSize(210, 110));
    config.SaveWindowPos(kSec, "hidden", hidden);
    EXPECT_EQ(ValOf(config, "hidden"), "5,6,210,110,0,0,0");
}

TEST_F(WindowPlacement, RestoreAppliesTheStoredPlacement) {
    config.WriteTyped("Internal", "WindowPos", "70,80,320,240,0,1,1", QuvStore::typeWindowPos);
    wxFrame* frame = NewFrame(wxPoint(0, 0), wxSize(100, 100));
    // A last field of 1 makes the restore show the frame.
    EXPECT_TRUE(config.RestoreWindowPos("Internal", "WindowPos", frame));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(Placed(frame, wxRect(70, 80, 320, 240)));

    config.WriteTyped(kSec, "min", "-32000,-32000,320,240,0,0,1", QuvStore::typeWindowPos);
    // The position -32000,-32000 is not applied; the frame lands at 100,100 with the stored size.
    EXPECT_TRUE(config.RestoreWindowPos(kSec, "min", frame));
    EXPECT_TRUE(Placed(frame, wxRect(100, 100, 320, 240)));

    config.WriteTyped(kSec, "hide", "10,20,330,250,0,0,0", QuvStore::typeWindowPos);
    EXPECT_TRUE(config.RestoreWindowPos(kSec, "hide", frame));
    EXPECT_FALSE(frame->IsShown());
    // A last field of 0 hides the frame, and its rect is applied at once, so no waiting is needed.
    EXPECT_EQ(frame->GetRect(), wxRect(10, 20, 330, 250));
}

TEST_F(WindowPlacement, NoOrDamagedPlacementLeavesTheWindow) {
    wxFrame* frame = NewFrame(wxPoint(40, 30), wxSize(200, 150));
    frame->Show();
    ASSERT_TRUE(Placed(frame, wxRect(40, 30, 200, 150)));
    // No entry, an empty text, six fields, a zero size, a height of 99999 and a non-numeric last
    // field each leave the frame as it was, though RestoreWindowPos still returns true.
    const char* texts[] = {
        nullptr, "", "1,2,3,4,0,1", "1,2,0,0,0,1,1", "1,2,300,99999,0,1,0", "1,2,300,200,0,1,x"};
    for (const char* text : texts) {
        if (text != nullptr) {
            config.WriteTyped(kSec, "pos", text, QuvStore::typeWindowPos);
        }
        EXPECT_TRUE(config.RestoreWindowPos(kSec, "pos", frame));
        // Lets any pending move or resize arrive before the rect is compared.
        PumpFor(50);
        EXPECT_TRUE(frame->IsShown()) << (text ? text : "no entry");
        EXPECT_EQ(frame->GetRect(), wxRect(40, 30, 200, 150)) << (text ? text : "no entry");
    }
}

TEST_F(WindowPlacement, SavedThenRestoredRoundTrip) {
    wxFrame* first = NewFrame(wxPoint(120, 90), wxSize(360, 260));
    first->Show();
    ASSERT_TRUE(Placed(first, wxRect(120, 90, 360, 260)));
    config.SaveWindowPos("Internal", "WindowPos", first);
    wxFrame* second = NewFrame(wxPoint(0, 0), wxSize(100, 100));
    // What SaveWindowPos writes for a shown frame restores the same rect and visibility on another
    // frame.
    config.RestoreWindowPos("Internal", "WindowPos", second);
    EXPECT_TRUE(second->IsShown());
    EXPECT_TRUE(Placed(second, wxRect(120, 90, 360, 260)));
}

class TreeView : public testing::Test {
  protected:
    // The sections Internal, Display/INTERNAL and internal test the hiding in ShowInTree with
    // differing case and depth. The key dB Range contains a space: the tree shows the space, but
    // the key returned for it reads dB_Range.
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(300, 400));
        tree_ = new wxTreeCtrl(frame_, wxID_ANY);
        frame_->Show();
        config_.WriteString("Internal", "LastFile", "/a.wav");
        config_.WriteInt("Display", "dB Range", 60);
        config_.WriteInt("Display/Colors", "Back", 1);
        config_.WriteInt("Display/INTERNAL", "x", 1);
        config_.WriteInt("internal", "y", 1);
        config_.treeRootLabel = "All settings";
    }
    void TearDown() override { frame_->Destroy(); }

    // The labels below an item, depth-first, indented by level.
    wxString Outline(const wxTreeItemId& item, int level = 0) {
        wxString text = wxString(' ', level * 2) + tree_->GetItemText(item) + "\n";
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree_->GetFirstChild(item, cookie); c.IsOk();
             c = tree_->GetNextChild(item, cookie)) {
            text += Outline(c, level + 1);
        }
        return text;
    }
    wxTreeItemId Find(const wxString& label) { return FindBelow(tree_->GetRootItem(), label); }
    // Searches depth-first, checking an item before its children, and returns the first match or
    // an invalid id.
    wxTreeItemId FindBelow(const wxTreeItemId& item, const wxString& label) {
        if (tree_->GetItemText(item) == label) {
            return item;
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree_->GetFirstChild(item, cookie); c.IsOk();
             c = tree_->GetNextChild(item, cookie)) {
            const wxTreeItemId found = FindBelow(c, label);
            if (found.IsOk()) {
                return found;
            }
        }
        return wxTreeItemId();
    }

    wxFrame* frame_ = nullptr;
    wxTreeCtrl* tree_ = nullptr;
    QuvConfig config_;
};

TEST_F(TreeView, ShowsTheDocumentExpanded) {
    // The stale root shows that ShowInTree clears the control before filling it.
    tree_->AddRoot("stale");
    // With false, the sections Internal, Display/INTERNAL and internal are all left out along with
    // their entries. Children appear in the order they were written, with keys and subsections
    // mixed.
    config_.ShowInTree(tree_, false);
    EXPECT_EQ(Outline(tree_->GetRootItem()),
              "All settings\n"
              "  Display\n"
              "    dB Range\n"
              "    Colors\n"
              "      Back\n");
    EXPECT_TRUE(tree_->IsExpanded(Find("Display")));
    EXPECT_TRUE(tree_->IsExpanded(Find("Colors")));

    // With true, every section appears, in the order it was written.
    config_.ShowInTree(tree_, true);
    EXPECT_EQ(Outline(tree_->GetRootItem()),
              "All settings\n"
              "  Internal\n"
              "    LastFile\n"
              "  Display\n"
              "    dB Range\n"
              "    Colors\n"
              "      Back\n"
              "    INTERNAL\n"
              "      x\n"
              "  internal\n"
              "    y\n");
}

TEST_F(TreeView, PathFromItem) {
    config_.ShowInTree(tree_, false);
    wxString section = "unchanged";
    wxString key = "unchanged";
    // The root is no entry, so the call fails and leaves both outputs as they were.
    EXPECT_FALSE(config_.GetPathFromTreeItem(tree_, tree_->GetRootItem(), section, key));
    EXPECT_EQ(section, "unchanged");
    EXPECT_EQ(key, "unchanged");

    EXPECT_TRUE(config_.GetPathFromTreeItem(tree_, Find("Back"), section, key));
    // The section comes back with a trailing slash.
    EXPECT_EQ(section, "Display/Colors/");
    EXPECT_EQ(key, "Back");
    EXPECT_EQ(config_.GetEntryType(section, key), QuvStore::typeInt);

    EXPECT_TRUE(config_.GetPathFromTreeItem(tree_, Find("dB Range"), section, key));
    EXPECT_EQ(section, "Display/");
    EXPECT_EQ(key, "dB_Range");
    int range = 0;
    EXPECT_EQ(config_.ReadInt(section, key, range), 60);

    // For a section item the call fails but still fills in its parent path and its own label; a
    // top-level section's parent is "/".
    EXPECT_FALSE(config_.GetPathFromTreeItem(tree_, Find("Colors"), section, key));
    EXPECT_EQ(section, "Display/");
    EXPECT_EQ(key, "Colors");
    EXPECT_FALSE(config_.GetPathFromTreeItem(tree_, Find("Display"), section, key));
    EXPECT_EQ(section, "/");
    EXPECT_EQ(key, "Display");
}

}  // namespace
