#include "AxisData.h"

AxisData::~AxisData() {
    Clear();
}

void AxisData::Clear() {
    DeleteTicEntries(labels);
    DeleteTicEntries(ticks);
    DeleteTicEntries(markers);
    ++revision;
}
