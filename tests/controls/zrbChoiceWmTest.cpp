// The choice box's information pop-up under a real window manager
// (openbox, started on this program's own X server): placed where it was
// put, on top and visible, without focus or a task bar entry, and gone
// again on leave and close-up. Pointer input comes from xdotool.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "ChoiceSupport.h"
#include "ControlWindow.h"
#include "GuiTest.h"
#include "X11Windows.h"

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

class ChoiceUnderWindowManager : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        manager_ = wxExecute("openbox --sm-disable", wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
    }
    static void TearDownTestSuite() {
        if (manager_ != 0) {
            wxKill(manager_, wxSIGTERM);
            PumpUntil([] { return !wxProcess::Exists(manager_); }, 3000);
        }
    }

    void SetUp() override {
        ASSERT_NE(manager_, 0) << "openbox did not start";
        // The manager is running once it maximises a window on request.
        window_ = std::make_unique<ControlWindow>();
        window_->frame->Maximize();
        ASSERT_TRUE(PumpUntil([&] { return window_->frame->IsMaximized(); }, 5000));
        window_->frame->Maximize(false);
        ASSERT_TRUE(PumpUntil([&] { return !window_->frame->IsMaximized(); }, 5000));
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
        choice_->Dismiss();
        window_.reset();
    }

    void Open() {
        // As a hand would: into the control, then on it, pressed once the
        // control has the pointer.
        EventCounter entered(choice_, wxEVT_ENTER_WINDOW);
        ASSERT_TRUE(MovePointer(PointerRoad::kXdotool, choice_->ClientToScreen(wxPoint(7, 12))));
        ASSERT_TRUE(PumpUntil([&] { return entered.count > 0; }, 3000));
        ASSERT_TRUE(MovePointer(PointerRoad::kXdotool, choice_->ClientToScreen(wxPoint(10, 12))));
        ASSERT_TRUE(
            PumpUntil([&] { return (choice_->ButtonState() & wxCONTROL_CURRENT) != 0; }, 3000));
        ASSERT_TRUE(PressButton(PointerRoad::kXdotool));
        ASSERT_TRUE(PumpUntil([&] { return choice_->IsPopupShown(); }, 3000));
        ASSERT_TRUE(ReleaseButton(PointerRoad::kXdotool));
        EventCounter painted(choice_->List(), wxEVT_PAINT);
        choice_->List()->Refresh();
        ASSERT_TRUE(PumpUntil([&] { return painted.count > 0; }, 3000));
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
               PumpUntil([&] { return entered.count + moved.count > 0; }, 3000) &&
               MovePointer(PointerRoad::kXdotool, RowCentre(row)) &&
               PumpUntil([&] { return choice_->lastItem == row; }, 3000);
    }

    wxPoint Expected(int row) const {
        const wxRect dropDown = choice_->GetPopupWindow()->GetScreenRect();
        const wxRect rect = choice_->List()->GetItemRect(row);
        return wxPoint(dropDown.GetRight() + 1,
                       choice_->List()->ClientToScreen(rect.GetTopLeft()).y);
    }

    static long manager_;
    std::unique_ptr<ControlWindow> window_;
    TestChoice* choice_ = nullptr;
};

long ChoiceUnderWindowManager::manager_ = 0;

TEST_F(ChoiceUnderWindowManager, PopupShowsOnTopBesideTheRowWithoutFocusOrTaskBarEntry) {
    Open();
    wxWindow* focused = wxWindow::FindFocus();
    ASSERT_TRUE(HoverRow(0));
    InfoPop* popup = choice_->popup;
    ASSERT_TRUE(popup->IsShown());
    ASSERT_TRUE(PumpUntil([&] { return X11WindowShown(kPopupTitle); }, 3000));
    // The manager leaves it where it was put.
    PumpFor(100);
    EXPECT_EQ(popup->GetScreenPosition(), Expected(0));
    EXPECT_TRUE(X11WindowHasState(kPopupTitle, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_FALSE(popup->IsActive());
    EXPECT_EQ(wxWindow::FindFocus(), focused) << "the focus stays in the list";
    EXPECT_TRUE(choice_->IsPopupShown());

    // On top of the window under it: its border and colours on screen.
    const wxImage shown = GrabScreenRect(popup->GetScreenRect());
    EXPECT_EQ(PixelAt(shown, 0, 0), popup->borderColour);
    EXPECT_EQ(PixelAt(shown, 1, shown.GetHeight() - 2), popup->backColour);

    ASSERT_TRUE(HoverRow(2));
    PumpFor(100);
    EXPECT_EQ(popup->GetScreenPosition(), Expected(2));
}

TEST_F(ChoiceUnderWindowManager, PopupGoesOnLeaveAndCloseUp) {
    Open();
    InfoPop* popup = choice_->popup;
    ASSERT_TRUE(HoverRow(0));
    ASSERT_TRUE(popup->IsShown());
    const wxRect dropDown = choice_->GetPopupWindow()->GetScreenRect();
    ASSERT_TRUE(MovePointer(PointerRoad::kXdotool, dropDown.GetBottomLeft() + wxPoint(-10, 40)));
    ASSERT_TRUE(PumpUntil([&] { return !popup->IsShown(); }, 3000));
    ASSERT_TRUE(PumpUntil([&] { return !X11WindowShown(kPopupTitle); }, 3000));

    ASSERT_TRUE(HoverRow(2));
    ASSERT_TRUE(PumpUntil([&] { return X11WindowShown(kPopupTitle); }, 3000));
    ASSERT_TRUE(PressButton(PointerRoad::kXdotool));
    ASSERT_TRUE(ReleaseButton(PointerRoad::kXdotool));
    ASSERT_TRUE(PumpUntil([&] { return !choice_->IsPopupShown(); }, 3000));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(PumpUntil([&] { return !X11WindowShown(kPopupTitle); }, 3000));
    ASSERT_TRUE(PumpUntil([&] { return window_->received.size() == 1; }, 3000));
    EXPECT_EQ(window_->received[0].integer, 2);
}

}  // namespace
