#pragma once

#include <wx/image.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ButtonSkin.h"
#include "FuzzSupport.h"

// Fuzz input of the skin composer: a header with the flags, geometry and
// frame maps of a skin, then its template and icon.
//
// Header, one byte each, in this order: the flags; templateFrames; the
// target's width and height; the corner's width and height (signed);
// outputFrames; iconFrames; iconAlphaCap; 20 frameSource and 20 iconIndex
// entries (signed); 20 frameGrey entries (odd for true); 20 iconOffset x, y
// pairs (signed); colFocus and colFocusGap (red, green, blue).
//
// Body with kSkinFuzzPictures: the template, then the icon, each a small
// picture that the target encodes as PNG: width and height (up to 63; 0
// gives no bytes at all), an alpha flag (odd), then per pixel red, green,
// blue and, with the flag, alpha (missing bytes are 0). Without it: the
// template's byte count (two bytes, big-endian), its bytes, and the icon's
// bytes to the end, as they are.
enum SkinFuzzFlags : uint8_t {
    kSkinFuzzPictures = 1,
    kSkinFuzzExpand = 2,
    kSkinFuzzFocusable = 4,
    kSkinFuzzGapFilled = 8,
    kSkinFuzzLeftLabel = 16,
    // The strip and the expansion are composed with transparency.
    kSkinFuzzTransparent = 32,
};
constexpr int kSkinFuzzPictureSide = 64;

// The header of a skin; flags adds the body's kind and transparency to the
// skin's own flags.
inline std::vector<uint8_t> SkinFuzzHeader(const ButtonSkin& skin, uint8_t flags) {
    flags |= (skin.expandFrames ? kSkinFuzzExpand : 0) | (skin.focusable ? kSkinFuzzFocusable : 0) |
             (skin.focusGapFilled ? kSkinFuzzGapFilled : 0) |
             (skin.leftLabel ? kSkinFuzzLeftLabel : 0);
    auto byte = [](int value) { return static_cast<uint8_t>(value); };
    std::vector<uint8_t> bytes = {flags,
                                  skin.templateFrames,
                                  byte(skin.targetSize.x),
                                  byte(skin.targetSize.y),
                                  byte(skin.cornerSize.x),
                                  byte(skin.cornerSize.y),
                                  byte(skin.outputFrames),
                                  byte(skin.iconFrames),
                                  skin.iconAlphaCap};
    for (int source : skin.frameSource) {
        bytes.push_back(byte(source));
    }
    for (int index : skin.iconIndex) {
        bytes.push_back(byte(index));
    }
    for (bool grey : skin.frameGrey) {
        bytes.push_back(grey ? 1 : 0);
    }
    for (const wxPoint& offset : skin.iconOffset) {
        bytes.push_back(byte(offset.x));
        bytes.push_back(byte(offset.y));
    }
    for (const wxColour& colour : {skin.colFocus, skin.colFocusGap}) {
        bytes.insert(bytes.end(), {colour.Red(), colour.Green(), colour.Blue()});
    }
    return bytes;
}

// A picture of the body (smaller than kSkinFuzzPictureSide each way); an
// invalid image gives none.
inline std::vector<uint8_t> SkinFuzzPicture(const wxImage& image) {
    if (!image.IsOk()) {
        return {0, 0, 0};
    }
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(image.GetWidth()),
                                  static_cast<uint8_t>(image.GetHeight()),
                                  static_cast<uint8_t>(image.HasAlpha() ? 1 : 0)};
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            bytes.insert(bytes.end(),
                         {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
            if (image.HasAlpha()) {
                bytes.push_back(image.GetAlpha(x, y));
            }
        }
    }
    return bytes;
}
