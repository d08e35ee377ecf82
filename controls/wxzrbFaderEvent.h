#pragma once

#include <wx/event.h>

// A fader's change: the value as the event's integer (times intScale),
// with its gain and level in dB and their changes.
class wxzrbFaderEvent : public wxCommandEvent {
  public:
    explicit wxzrbFaderEvent(wxEventType type = wxEVT_NULL, int id = 0);

    wxEvent* Clone() const override;

    int scaleMode;
    float gain;
    float gainChange;
    float db;
    float dbChange;
    int extra;

  private:
    wxDECLARE_DYNAMIC_CLASS(wxzrbFaderEvent);
};

wxDECLARE_EVENT(wxEVT_FADER_CHANGED, wxzrbFaderEvent);

typedef void (wxEvtHandler::*wxzrbFaderEventFunction)(wxzrbFaderEvent&);
#define EVT_FADER_CHANGED(id, fn) \
    wx__DECLARE_EVT1(wxEVT_FADER_CHANGED, id, wxEVENT_HANDLER_CAST(wxzrbFaderEventFunction, fn))
