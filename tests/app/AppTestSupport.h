#pragma once

#include "KivApp.h"

class AlsaTestDevices;
class KivMainPage;

// The program's application object without its modal run: the settings
// are prepared as at start-up and the tests build the windows.
class KivTestApp : public KivApp {
  public:
    bool OnInit() override;
    void TakeArguments(const wxArrayString& arguments);
};

// The main window built and shown as the application does, without its
// modal loop.
KivMainPage* OpenMainPage();

// HOME with the ALSA test devices, and one without any device.
const wxString& DeviceHome();
const wxString& QuietHome();

// The ALSA test devices of this run, for what the capturing ones received.
AlsaTestDevices& TestDevices();
