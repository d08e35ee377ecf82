/*
 * Gives the choice box tests a skin and pointer input along two roads, the toolkit's simulator and
 * the xdotool program. MovePointer, PressButton and ReleaseButton each choose a road. OpenByClick
 * chains them with waits on the state of the TestChoice, and stops at the first step that fails.
 * EventCounter binds its handler to a window when it is made and unbinds it when it is destroyed,
 * so the window must still exist at that point.
 */
#include "ChoiceSupport.h"

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

#include "GuiTest.h"
#include "Images.h"

ButtonSkin ChoiceSkin() {
    ButtonSkin skin;
    skin.templateData = img_choice_skin.data;
    skin.templateSize = static_cast<int>(img_choice_skin.size);
    // The template image holds three frames and the arrow icon two; the target height is 24, and a
    // width of 0 leaves the width to the control.
    skin.templateFrames = 3;
    skin.targetSize = wxSize(0, 24);
    skin.cornerSize = wxSize(6, 6);
    skin.iconData = img_choice_arrow.data;
    skin.iconSize = static_cast<int>(img_choice_arrow.size);
    skin.iconFrames = 2;
    // Dark arrow on the light faces, light arrow on the pressed ones; the
    // focus outline carries none.
    const int arrows[] = {0, 1, 0, 1, 0, -1};
    // Copies one arrow frame into each of the six iconIndex slots; -1 in the last slot shows no
    // arrow.
    for (int i = 0; i < 6; ++i) {
        skin.iconIndex[i] = arrows[i];
    }
    return skin;
}

const char* RoadName(PointerRoad road) {
    // Any road other than kSimulator is named xdotool.
    return road == PointerRoad::kSimulator ? "simulator" : "xdotool";
}

namespace {

// True only when the shell command exits with status 0, so a missing or failing xdotool gives
// false.
bool Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments).c_str()) == 0;
}

}  // namespace

bool MovePointer(PointerRoad road, wxPoint screen) {
    if (road == PointerRoad::kXdotool) {
        // --sync returns once the pointer has moved there, and waits long
        // for a pointer that is there already.
        if (wxGetMousePosition() == screen) {
            return true;
        }
        return Xdotool("mousemove --sync " + std::to_string(screen.x) + " " +
                       std::to_string(screen.y));
    }
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    // The simulator gives no such guarantee, so this waits up to 10 s until the toolkit reports
    // the pointer at the point.
    return PumpUntil([&] { return wxGetMousePosition() == screen; }, 10000);
}

bool PressButton(PointerRoad road) {
    if (road == PointerRoad::kXdotool) {
        return Xdotool("mousedown 1");
    }
    wxUIActionSimulator sim;
    // On this road the result is the simulator's own, with no wait for the press to arrive.
    return sim.MouseDown();
}

bool ReleaseButton(PointerRoad road) {
    if (road == PointerRoad::kXdotool) {
        return Xdotool("mouseup 1");
    }
    wxUIActionSimulator sim;
    return sim.MouseUp();
}

bool OpenByClick(TestChoice* choice, PointerRoad road, wxPoint at) {
    EventCounter entered(choice, wxEVT_ENTER_WINDOW);
    // The pointer stops 3 pixels left of the point first, so the control gets an enter event
    // before the pointer reaches the face itself.
    const wxPoint face = choice->ClientToScreen(at);
    return MovePointer(road, face - wxPoint(3, 0)) &&
           PumpUntil([&] { return entered.count > 0; }, 10000) && MovePointer(road, face) &&
           PumpUntil([&] { return (choice->ButtonState() & wxCONTROL_CURRENT) != 0; }, 10000) &&
           PumpUntil([&] { return choice->TakesClicks(); }, 10000) && PressButton(road) &&
           PumpUntil([&] { return choice->IsPopupShown(); }, 10000) && ReleaseButton(road);
}

EventCounter::EventCounter(wxWindow* window, wxEventType type) : window_(window), type_(type) {
    // Binding with wxEventTypeTag<wxEvent> lets one handler count any event type.
    window_->Bind(wxEventTypeTag<wxEvent>(type_), &EventCounter::OnEvent, this);
}

EventCounter::~EventCounter() {
    window_->Unbind(wxEventTypeTag<wxEvent>(type_), &EventCounter::OnEvent, this);
}

void EventCounter::OnEvent(wxEvent& event) {
    ++count;
    // Skip lets the window's other handlers still receive every counted event.
    event.Skip();
}
