#pragma once

#include "KivApp.h"

// The program's application object without its modal run: the settings
// are prepared as at start-up and the tests build the windows.
class KivTestApp : public KivApp {
  public:
    bool OnInit() override;
    void TakeArguments(const wxArrayString& arguments);
};

// ALSA name of the playback device that DeviceHome() defines.
extern const char* const kTestDeviceName;

// HOME with the test device, and one without any device.
const wxString& DeviceHome();
const wxString& QuietHome();
