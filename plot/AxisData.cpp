/*
 * Empties the three entry lists and bumps the revision; ranges and the longest label stay.
 */
#include "AxisData.h"

void AxisData::Clear() {
    labels.Clear();
    ticks.Clear();
    markers.Clear();
    ++revision;
}
