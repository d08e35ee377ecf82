#include "TicList.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(TicList);

void DeleteTicEntries(TicList& list) {
    for (TicEntry* entry : list) {
        delete entry;
    }
    list.Clear();
}
