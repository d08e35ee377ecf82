// The choice box's information pop-up under a real window manager
// (openbox, started on this program's own X server): placed where it was
// put, on top and visible, without focus or a task bar entry, and gone
// again on leave and close-up; the focus and the keys as the window
// manager's focus handling passes them. Input comes from xdotool.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "ChoiceKeys.h"
#include "ChoiceSupport.h"
#include "ControlWindow.h"
#include "GuiTest.h"
#include "X11Windows.h"

#include <X11/Xlib.h>
#include <functional>
#include <string>

namespace {

constexpr char kPopupTitle[] = "choice description";

wxImage GrabScreenRect(const wxRect& rect) {
    wxBitmap bitmap(rect.GetSize());
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
}

wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Where the X server has a top-level window of this title, in screen
// coordinates; the toolkit's own idea of a managed window's place can lag
// behind the manager's.
wxRect X11WindowRect(const char* title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return wxRect();
    }
    const Window root = DefaultRootWindow(display);
    wxRect found;
    std::function<void(Window)> search = [&](Window window) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            XWindowAttributes attributes;
            if (std::string(name) == title && XGetWindowAttributes(display, window, &attributes) &&
                attributes.map_state == IsViewable) {
                int x = 0, y = 0;
                Window child;
                XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
                found = wxRect(x, y, attributes.width, attributes.height);
            }
            XFree(name);
        }
        Window up, parent, *children = nullptr;
        unsigned count = 0;
        if (found.IsEmpty() && XQueryTree(display, window, &up, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && found.IsEmpty(); ++i) {
                search(children[i]);
            }
        }
        if (children) {
            XFree(children);
        }
    };
    search(root);
    XCloseDisplay(display);
    return found;
}

// One manager for the whole run, repeats included: a second one cannot take
// the screen while the first still holds it. It ends with the program.
class WindowManager {
  public:
    ~WindowManager() {
        if (pid_ != 0) {
            wxKill(pid_, wxSIGTERM);
        }
    }
    bool Start() {
        if (pid_ == 0) {
            pid_ = wxExecute("openbox --sm-disable", wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
            ready_ = pid_ != 0 && PumpUntil(X11WindowManagerRunning, 30000) && Manages();
        }
        return ready_;
    }

  private:
    // The manager has taken the screen once it maximises a window on
    // request.
    static bool Manages() {
        auto* probe = new wxFrame(nullptr, wxID_ANY, "probe", wxPoint(50, 60), wxSize(300, 200));
        probe->Show();
        probe->Maximize();
        const bool maximised = PumpUntil([&] { return probe->IsMaximized(); }, 30000);
        probe->Destroy();
        PumpFor(50);
        return maximised;
    }

    long pid_ = 0;
    bool ready_ = false;
};

WindowManager manager;

}  // namespace

void PrintTo(const wxColour& c, std::ostream* os) {
    *os << c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

namespace {

class ChoiceUnderWindowManager : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(manager.Start()) << "openbox did not take the screen";
        window_ = std::make_unique<ControlWindow>();
        window_->Record(wxEVT_CHOICE);
        ASSERT_TRUE(MovePointer(PointerRoad::kXdotool, {1200, 1000}));

        choice_ = new TestChoice(window_->panel, 130, {20, 20}, wxSize(-1, 24));
        choice_->SetSkin(ChoiceSkin());
        choice_->AppendDescribed("First", "First\nDescribed at length");
        choice_->AppendDescribed("Second", wxString());
        choice_->AppendDescribed("Third", "Third\nAlso described");
        choice_->SetSelection(0);
        choice_->popup->SetTitle(kPopupTitle);
        ASSERT_TRUE(window_->Focus(choice_));
    }

    void TearDown() override {
        if (choice_) {
            choice_->Dismiss();
        }
        window_.reset();
    }

    void Open() {
        ASSERT_TRUE(OpenByClick(choice_, PointerRoad::kXdotool, {10, 12}));
        EventCounter painted(choice_->List(), wxEVT_PAINT);
        choice_->List()->Refresh();
        ASSERT_TRUE(PumpUntil([&] { return painted.count > 0; }, 10000));
    }

    wxPoint RowCentre(int row) const {
        const wxRect rect = choice_->List()->GetItemRect(row);
        return choice_->List()->ClientToScreen(
            wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }

    // In two steps: the motion of a jump into a list just opened is dropped.
    bool HoverRow(int row) {
        EventCounter entered(choice_->List(), wxEVT_ENTER_WINDOW);
        EventCounter moved(choice_->List(), wxEVT_MOTION);
        return MovePointer(PointerRoad::kXdotool, RowCentre(row) - wxPoint(3, 0)) &&
               PumpUntil([&] { return entered.count + moved.count > 0; }, 10000) &&
               MovePointer(PointerRoad::kXdotool, RowCentre(row)) &&
               PumpUntil([&] { return choice_->lastItem == row; }, 10000);
    }

    // Beside the drop-down, at its top plus the row's place in the list.
    wxPoint Expected(int row) const {
        const wxRect dropDown = choice_->GetPopupWindow()->GetScreenRect();
        return wxPoint(dropDown.GetRight() + 1, dropDown.y + choice_->List()->GetItemRect(row).y);
    }

    std::unique_ptr<ControlWindow> window_;
    TestChoice* choice_ = nullptr;
};

TEST_F(ChoiceUnderWindowManager, PopupShowsOnTopBesideTheRowWithoutFocusOrTaskBarEntry) {
    Open();
    wxWindow* focused = wxWindow::FindFocus();
    InfoPop* popup = choice_->popup;
    ASSERT_TRUE(HoverRow(0));
    ASSERT_TRUE(popup->IsShown());
    // The manager leaves it where it was put.
    const wxRect expected(Expected(0), popup->GetSize());
    EXPECT_TRUE(PumpUntil([&] { return X11WindowRect(kPopupTitle) == expected; }, 10000))
        << X11WindowRect(kPopupTitle).x << "," << X11WindowRect(kPopupTitle).y;
    EXPECT_TRUE(X11WindowHasState(kPopupTitle, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_FALSE(popup->IsActive());
    EXPECT_EQ(wxWindow::FindFocus(), focused) << "the focus stays in the list";
    EXPECT_TRUE(choice_->IsPopupShown());

    // On top of the window under it: its border and colours on screen,
    // once painted where it is viewable.
    EventCounter painted(popup->panel, wxEVT_PAINT);
    popup->panel->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return painted.count > 0; }, 10000));
    const wxImage shown = GrabScreenRect(expected);
    EXPECT_EQ(PixelAt(shown, 0, 0), popup->borderColour);
    EXPECT_EQ(PixelAt(shown, 1, shown.GetHeight() - 2), popup->backColour);

    ASSERT_TRUE(HoverRow(2));
    EXPECT_TRUE(
        PumpUntil([&] { return X11WindowRect(kPopupTitle).GetPosition() == Expected(2); }, 10000));
}

TEST_F(ChoiceUnderWindowManager, PopupGoesOnLeaveAndCloseUp) {
    Open();
    InfoPop* popup = choice_->popup;
    ASSERT_TRUE(HoverRow(0));
    ASSERT_TRUE(popup->IsShown());
    const wxRect dropDown = choice_->GetPopupWindow()->GetScreenRect();
    ASSERT_TRUE(MovePointer(PointerRoad::kXdotool, dropDown.GetBottomLeft() + wxPoint(-10, 40)));
    ASSERT_TRUE(PumpUntil([&] { return !popup->IsShown(); }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return !X11WindowShown(kPopupTitle); }, 10000));

    ASSERT_TRUE(HoverRow(2));
    EXPECT_TRUE(
        PumpUntil([&] { return X11WindowRect(kPopupTitle).GetPosition() == Expected(2); }, 10000))
        << "shown again where it was put";
    ASSERT_TRUE(PressButton(PointerRoad::kXdotool));
    ASSERT_TRUE(ReleaseButton(PointerRoad::kXdotool));
    ASSERT_TRUE(PumpUntil([&] { return !choice_->IsPopupShown(); }, 10000));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(PumpUntil([&] { return !X11WindowShown(kPopupTitle); }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return window_->received.size() == 1; }, 10000));
    EXPECT_EQ(window_->received[0].integer, 2);
}

TEST_F(ChoiceUnderWindowManager, TakesTheFocusAndTheKeysOfTheKeyboard) {
    KeyRow(*window_, {200, 20}).ExpectTheKeysReachTheChoice();
}

TEST_F(ChoiceUnderWindowManager, LetterInTheOpenListSendsOneEventPerPick) {
    KeyRow(*window_, {200, 20}).ExpectOneEventPerPickInTheOpenList();
}

}  // namespace
