#pragma once

#include <wx/event.h>

class Player;
class wxAudioPortEvent;

// Carries the callback's events to the GUI thread and hands them to the
// player's target there, dropping those of a playback that has ended since.
// Posting to this handler instead of the target's keeps the callback away
// from the window, which may be changing or going away.
class PlayerEventRelay : public wxEvtHandler {
  public:
    explicit PlayerEventRelay(const Player& player);

  private:
    void OnEvent(wxAudioPortEvent& event);

    const Player& m_player;
};
