#pragma once

#include <wx/string.h>

#include "KivApp.h"

class KivMainPage;

// The start of the README pictures' programs: the main window at the
// pictures' size with the demo recording analysed and shown, for a subclass
// to take its picture into the file the command line names.
class DemoApp : public KivApp {
  public:
    bool OnInit() override;

    // Lets the toolkit lay out and draw for about the given time.
    static void Settle(int milliseconds);

  protected:
    // Takes the picture of the shown recording into output.
    virtual void Picture() = 0;

    wxString output;
    KivMainPage* page = nullptr;

  private:
    void Run();
};
