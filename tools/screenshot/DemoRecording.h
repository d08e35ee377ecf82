#pragma once

#include <wx/string.h>

class KivMainPage;

// The README pictures' recording: 40 s of generated stereo music.
bool WriteDemoRecording(const wxString& path);

// Analyses and shows it as a user who browsed for it, with 50 ms blocks,
// 600 ms loudness windows and 3 s averaging.
void ShowDemoRecording(KivMainPage* page, const wxString& path);
