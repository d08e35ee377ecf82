#pragma once

#include <wx/event.h>

// The player's notification: a buffer was handed to the output
// (wxEVT_AUDIOPORT_POSITION) or the range ended without looping
// (wxEVT_AUDIOPORT_FINISHED). The position itself is read from the player.
class wxAudioPortEvent : public wxNotifyEvent {
  public:
    explicit wxAudioPortEvent(wxEventType type = wxEVT_NULL, unsigned playback = 0);

    wxEvent* Clone() const override { return new wxAudioPortEvent(*this); }

    // Which playback of the player posted the event, so events of a stream
    // that has since been stopped or replaced are not delivered.
    unsigned GetPlayback() const { return m_playback; }

  private:
    unsigned m_playback;

    wxDECLARE_DYNAMIC_CLASS(wxAudioPortEvent);
};

wxDECLARE_EVENT(wxEVT_AUDIOPORT_FINISHED, wxAudioPortEvent);
wxDECLARE_EVENT(wxEVT_AUDIOPORT_POSITION, wxAudioPortEvent);

typedef void (wxEvtHandler::*wxAudioPortEventFunction)(wxAudioPortEvent&);
#define wxAudioPortEventHandler(func) wxEVENT_HANDLER_CAST(wxAudioPortEventFunction, func)
#define EVT_AUDIOPORT_POSITION(id, func) \
    wx__DECLARE_EVT1(wxEVT_AUDIOPORT_POSITION, id, wxAudioPortEventHandler(func))
#define EVT_AUDIOPORT_FINISHED(id, func) \
    wx__DECLARE_EVT1(wxEVT_AUDIOPORT_FINISHED, id, wxAudioPortEventHandler(func))
