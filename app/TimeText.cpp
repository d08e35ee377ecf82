#include "TimeText.h"

const char* const kNoTimeText = "--:--.---";

namespace {

// Appends v as printf's "%0<width>d" writes it.
void AppendPadded(wchar_t*& out, int v, int width) {
    wchar_t digits[12];
    int n = 0;
    unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (v < 0) {
        *out++ = L'-';
        --width;
    }
    for (int i = n; i < width; ++i) {
        *out++ = L'0';
    }
    while (n > 0) {
        *out++ = digits[--n];
    }
}

}  // namespace

wxString FormatFrameTime(std::int64_t frames, int sampleRate, bool shortForm) {
    if (sampleRate <= 0) {
        return kNoTimeText;
    }
    std::int64_t seconds = frames / sampleRate;
    int minutes = static_cast<int>(seconds / 60);
    int secs = static_cast<int>(seconds % 60);
    int ms = static_cast<int>(frames * 1000 / sampleRate % 1000);
    // Written by hand: the axis of a long file labels tens of thousands of
    // times, and the formatting library takes most of the display's time.
    wchar_t text[40];
    wchar_t* out = text;
    if (minutes) {
        AppendPadded(out, minutes, 1);
        *out++ = L':';
    }
    AppendPadded(out, secs, 2);
    if (!shortForm) {
        *out++ = L'.';
        AppendPadded(out, ms, 3);
    }
    return wxString(text, static_cast<std::size_t>(out - text));
}
