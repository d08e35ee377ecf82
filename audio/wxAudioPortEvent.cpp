/*
 * Registers the event class and both event types; each event keeps the number of its posting
 * playback.
 */
#include "wxAudioPortEvent.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxAudioPortEvent, wxNotifyEvent);

// Created in this order at start-up.
wxDEFINE_EVENT(wxEVT_AUDIOPORT_FINISHED, wxAudioPortEvent);
wxDEFINE_EVENT(wxEVT_AUDIOPORT_POSITION, wxAudioPortEvent);

wxAudioPortEvent::wxAudioPortEvent(wxEventType type, unsigned playback)
    : wxNotifyEvent(type, 0), m_playback(playback) {}
