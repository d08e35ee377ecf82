#pragma once

#include <wx/odcombo.h>

#include <vector>

#include "ChoiceSupport.h"
#include "ControlWindow.h"

// The choice box from the keyboard, in a column of controls as a dialog has
// them, in Tab order: button, plain owner-drawn combo box, button, choice
// box, button. Both combo boxes hold "Alpha" to "Delta", "Bravo" selected.
// Keys come from xdotool; the window records the choice events.
class KeyRow {
  public:
    KeyRow(ControlWindow& window, wxPoint origin);

    // Tab and Shift+Tab pass through every control, also after the choice
    // box's list was opened and closed, and Up, Down, Home and End pick on
    // the choice box with one choice event each, as on a toolkit choice.
    void ExpectTheKeysReachTheChoice();
    // A letter typed in the open list picks its item with one choice
    // event, however the list is closed after it.
    void ExpectOneEventPerPickInTheOpenList();

  private:
    std::vector<int> Picks() const;
    void ExpectTabTo(const char* chord, wxWindow* next);
    void ExpectPick(const char* key, int item, std::size_t events);
    void CloseWith(const char* key);

    ControlWindow& window_;
    std::vector<wxWindow*> controls_;
    wxOwnerDrawnComboBox* plain_;
    TestChoice* choice_;
};
