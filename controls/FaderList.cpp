/*
 * Keeps non-owning pointers to faders and moves faders that share a group number together. A fader
 * is in at most one list: Add takes it out of its former list, while Remove and the destructor
 * clear its back pointer. MoveGroup uses Collect to find the partners and IndexOf to check that
 * they are still listed.
 */
#include "FaderList.h"

#include <algorithm>

#include "zrbFader.h"

FaderList::~FaderList() {
    // Clearing each back pointer leaves no fader referring to this list once it is gone.
    for (zrbFader* fader : faders) {
        fader->groupList = nullptr;
    }
}

void FaderList::Add(zrbFader* fader) {
    // Null and already listed faders are ignored, so no fader appears twice.
    if (!fader || IndexOf(fader) != -1) {
        return;
    }
    if (fader->groupList) {
        fader->groupList->Remove(fader);
    }
    faders.push_back(fader);
    fader->groupList = this;
}

int FaderList::IndexOf(const zrbFader* fader) const {
    auto it = std::find(faders.begin(), faders.end(), fader);
    return it == faders.end() ? -1 : static_cast<int>(it - faders.begin());
}

void FaderList::Remove(zrbFader* fader) {
    int index = IndexOf(fader);
    if (index == -1) {
        return;
    }
    faders.erase(faders.begin() + index);
    fader->groupList = nullptr;
}

std::vector<zrbFader*> FaderList::Collect(const zrbFader* fader) const {
    std::vector<zrbFader*> group;
    // Group 0 means no group, so such a fader has no partners.
    if (fader->group == 0) {
        return group;
    }
    for (zrbFader* other : faders) {
        if (other != fader && other->group == fader->group) {
            group.push_back(other);
        }
    }
    return group;
}

void FaderList::MoveGroup(zrbFader* fader) {
    // A previous value below the range marks a fresh layout, not a move.
    if (fader->group == 0 || fader->previousValue < fader->minValue ||
        fader->previousValue > fader->maxValue) {
        return;
    }
    // A value of 0.7 after 0.5 moves each partner by 0.2 from its own current value.
    const float change = fader->value - fader->previousValue;
    // Collect returns a copy, so faders that leave the list during the loop do not disturb
    // iteration.
    for (zrbFader* other : Collect(fader)) {
        // Skips a fader that an earlier change handler destroyed.
        if (IndexOf(other) != -1) {
            other->SetValueAndNotify(other->value + change, false);
        }
    }
}
