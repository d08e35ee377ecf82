#pragma once

#include <wx/string.h>

#include <cstdint>

// "%d:%02d.%03d" (minutes, seconds, ms), under a minute "%02d.%03d"; the
// short form leaves the milliseconds out. Without a sample rate the time is
// unknown and reads "--:--.---".
wxString FormatFrameTime(std::int64_t frames, int sampleRate, bool shortForm = false);

// What a time label shows when it has no time.
extern const char* const kNoTimeText;
