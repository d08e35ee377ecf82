/*
 * Stores the item's description, value, tag and image index.
 */
#include "zrbItemData.h"

zrbItemData::zrbItemData(const wxString& description, int value, int tag, int image)
    : description(description), value(value), tag(tag), image(image) {}
