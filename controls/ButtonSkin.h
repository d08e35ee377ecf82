#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>

// Most frames a skin composes or expands: the size of the per-frame tables.
constexpr int kSkinMaxFrames = 20;

// The look of a skinned control: a template strip, an optional icon strip,
// and the colours and flags the controls take over. Owns nothing; the PNG
// bytes belong to the caller.
struct ButtonSkin {
    ButtonSkin() { Init(); }

    void Init();
    // Frames 0 to 4 become normal, pressed, grey normal, grey pressed, hover.
    void SetStandardFrameMap();

    const unsigned char* templateData;
    int templateSize;
    std::uint8_t templateFrames;
    wxSize targetSize;
    wxSize cornerSize;
    const unsigned char* iconData;
    int iconSize;
    int iconFrames;
    std::uint8_t iconAlphaCap;
    wxColour colFocus;
    wxColour colFocusGap;
    bool focusGapFilled;
    bool focusable;
    bool fillBackground;
    bool standardEvent;
    bool useColours;
    bool leftLabel;
    wxColour colNormal;
    wxColour colPressed;
    wxColour colDisabled;
    wxColour colHover;
    wxColour colListText;
    wxColour colListSelText;
    wxColour colListBack;
    wxColour colListSelBack;
    wxColour colGreyText;
    wxColour colPopupTitle;
    wxColour colPopupText;
    wxColour colPopupBack;
    bool expandFrames;
    int frameSource[kSkinMaxFrames];
    int iconIndex[kSkinMaxFrames];
    bool frameGrey[kSkinMaxFrames];
    wxPoint iconOffset[kSkinMaxFrames];
    int outputFrames;
    bool debugDump;
};
