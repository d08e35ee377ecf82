/*
 * Defines the fader-changed event type; the constructor zeroes every extra field and Clone copies
 * the whole event for queued delivery.
 */
#include "wxzrbFaderEvent.h"

wxDEFINE_EVENT(wxEVT_FADER_CHANGED, wxzrbFaderEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxzrbFaderEvent, wxCommandEvent);

wxzrbFaderEvent::wxzrbFaderEvent(wxEventType type, int id)
    : wxCommandEvent(type, id),
      scaleMode(0),
      gain(0),
      gainChange(0),
      db(0),
      dbChange(0),
      extra(0) {}

wxEvent* wxzrbFaderEvent::Clone() const {
    return new wxzrbFaderEvent(*this);
}
