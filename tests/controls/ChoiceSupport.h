#pragma once

#include <wx/time.h>
#include <wx/vlbox.h>

#include "zrbChoice.h"

// A choice box that lets the tests see the toolkit's state behind it.
class TestChoice : public zrbChoice {
  public:
    using zrbChoice::zrbChoice;

    int ButtonState() const { return m_btnState; }
    // The toolkit ignores a click on the face for a moment after the list
    // closed.
    bool TakesClicks() const { return ::wxGetLocalTimeMillis() > m_timeCanAcceptClick; }
    // The drop-down list, once the toolkit has made it.
    wxVListBox* List() const { return m_popup ? GetVListBoxComboPopup() : nullptr; }
    void DrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
        OnDrawItem(dc, rect, item, flags);
    }
    wxCoord MeasureItem(size_t item) const { return OnMeasureItem(item); }
    wxCoord MeasureItemWidth(size_t item) const { return OnMeasureItemWidth(item); }
};

// The choice box skin of res/ with its drop arrows: 24 pixels high, the
// width taken from the control.
ButtonSkin ChoiceSkin();

// Real pointer input takes two roads to the X server: the toolkit's
// simulator and the xdotool program.
enum class PointerRoad { kSimulator, kXdotool };
const char* RoadName(PointerRoad road);

// Each returns once the X server has carried the input out.
bool MovePointer(PointerRoad road, wxPoint screen);
bool PressButton(PointerRoad road);
bool ReleaseButton(PointerRoad road);

// Opens the list as a hand does, at a point of the face: into the control,
// then on the point, pressed once the control has the pointer and takes
// clicks again, let go once the list is open.
bool OpenByClick(TestChoice* choice, PointerRoad road, wxPoint at);

// Counts the events of one type that reach a window; read between
// dispatches, the count includes every event handled so far.
class EventCounter {
  public:
    EventCounter(wxWindow* window, wxEventType type);
    ~EventCounter();
    int count = 0;

  private:
    void OnEvent(wxEvent& event);
    wxWindow* window_;
    wxEventType type_;
};
