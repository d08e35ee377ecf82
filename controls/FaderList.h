#pragma once

#include <vector>

class zrbFader;

// Faders that move together when they share a group number. Holds no
// ownership; a fader leaves its list when it is destroyed.
class FaderList {
  public:
    FaderList() = default;
    FaderList(const FaderList&) = delete;
    FaderList& operator=(const FaderList&) = delete;
    ~FaderList();

    void Add(zrbFader* fader);
    int IndexOf(const zrbFader* fader) const;
    void Remove(zrbFader* fader);
    // The other listed faders in the same non-zero group as this one.
    std::vector<zrbFader*> Collect(const zrbFader* fader) const;
    // Moves the group of a fader whose value has just changed by the same
    // amount, before its previous value is updated.
    void MoveGroup(zrbFader* fader);

  private:
    std::vector<zrbFader*> faders;
};
