/*
 * Turns a Tab keypress into a queued navigation event at the control's parent, then skips the key.
 */
#include "TabNavigation.h"

void NavigateOnTab(wxWindow* control, wxKeyEvent& event) {
    wxNavigationKeyEvent nav;
    nav.SetEventObject(control);
    nav.SetFromTab(true);
    nav.SetDirection(!event.ShiftDown());
    control->GetParent()->GetEventHandler()->AddPendingEvent(nav);
    event.Skip();
}
