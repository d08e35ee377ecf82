#pragma once

#include <wx/clntdata.h>
#include <wx/string.h>

// What a choice box keeps with each of its items: the description shown in
// its pop-up, an attached value or tag, and the index of the item's image.
// The combo box owns it and deletes it with its item.
class zrbItemData : public wxClientData {
  public:
    zrbItemData(const wxString& description = wxString(), int value = -1, int tag = 0,
                int image = -1);

    wxString description;
    int value;
    int tag;
    int image;
};
