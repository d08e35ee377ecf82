#include "TimeText.h"

const char* const kNoTimeText = "--:--.---";

wxString FormatFrameTime(std::int64_t frames, int sampleRate, bool shortForm) {
    if (sampleRate <= 0) {
        return kNoTimeText;
    }
    std::int64_t seconds = frames / sampleRate;
    int minutes = static_cast<int>(seconds / 60);
    int secs = static_cast<int>(seconds % 60);
    int ms = static_cast<int>(frames * 1000 / sampleRate % 1000);
    if (shortForm) {
        return minutes ? wxString::Format("%d:%02d", minutes, secs)
                       : wxString::Format("%02d", secs);
    }
    return minutes ? wxString::Format("%d:%02d.%03d", minutes, secs, ms)
                   : wxString::Format("%02d.%03d", secs, ms);
}
