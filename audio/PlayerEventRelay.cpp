/*
 * Binds both player event types to one handler that forwards them to the player's target.
 */
#include "PlayerEventRelay.h"

#include <wx/window.h>

#include "Player.h"
#include "wxAudioPortEvent.h"

PlayerEventRelay::PlayerEventRelay(const Player& player) : m_player(player) {
    Bind(wxEVT_AUDIOPORT_POSITION, &PlayerEventRelay::OnEvent, this);
    Bind(wxEVT_AUDIOPORT_FINISHED, &PlayerEventRelay::OnEvent, this);
}

void PlayerEventRelay::OnEvent(wxAudioPortEvent& event) {
    // Target and playback are checked at delivery, not when posted.
    if (m_player.target && m_player.IsCurrent(event.GetPlayback())) {
        m_player.target->GetEventHandler()->ProcessEvent(event);
    }
}
