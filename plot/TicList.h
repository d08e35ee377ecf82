#pragma once

#include <wx/list.h>

#include "TicEntry.h"

// Does not own its entries; the pane deletes them when it clears the list.
WX_DECLARE_LIST(TicEntry, TicList);

// Deletes every entry and empties the list.
void DeleteTicEntries(TicList& list);
