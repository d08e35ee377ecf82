/*
 * Sets a skin's defaults: no template or icon bytes, 4×4 corners, grey dotted focus, fixed list
 * and popup colours, and the grey-text colour from the system. Init clears every per-frame table
 * and then applies the standard frame map to the first five entries.
 */
#include "ButtonSkin.h"

#include <wx/settings.h>

void ButtonSkin::Init() {
    templateData = nullptr;
    templateSize = 0;
    templateFrames = 0;
    targetSize = wxSize(0, 0);
    cornerSize = wxSize(4, 4);
    iconData = nullptr;
    iconSize = 0;
    iconFrames = 0;
    iconAlphaCap = 64;
    colFocus = wxColour(128, 128, 128);
    colFocusGap = wxColour(192, 192, 192);
    focusGapFilled = false;
    focusable = true;
    fillBackground = true;
    standardEvent = false;
    useColours = false;
    leftLabel = false;
    colNormal = wxColour(0, 0, 0);
    colPressed = wxColour(128, 128, 128);
    colDisabled = wxColour(64, 64, 64);
    colHover = wxColour(128, 128, 128);
    colListText = wxColour(0, 0, 0);
    colListSelText = wxColour(255, 255, 220);
    colListBack = wxColour(176, 176, 192);
    colListSelBack = wxColour(48, 48, 64);
    // This is the only default read from the system at construction; the other colours are fixed.
    colGreyText = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    colPopupTitle = wxColour(0, 128, 255);
    colPopupText = wxColour(255, 255, 220);
    colPopupBack = wxColour(64, 64, 96);
    expandFrames = false;
    // A source of -1 makes SkinComposer leave that frame transparent when it expands a strip. An
    // icon index of -1 means the frame gets no icon.
    for (int i = 0; i < kSkinMaxFrames; ++i) {
        frameSource[i] = -1;
        iconIndex[i] = -1;
        frameGrey[i] = false;
        iconOffset[i] = wxPoint(0, 0);
    }
    SetStandardFrameMap();
    // Six frames are the five mapped ones plus frame 5, which SkinComposer fills with the focus
    // outline when the skin is focusable.
    outputFrames = 6;
    debugDump = false;
}

void ButtonSkin::SetStandardFrameMap() {
    // The template frames in use are normal 0, pressed 1, grey normal 0, grey pressed 1 and hover
    // 2. Entries from 5 on keep what Init gave them.
    const int sources[] = {0, 1, 0, 1, 2};
    for (int i = 0; i < 5; ++i) {
        frameSource[i] = sources[i];
    }
    // Only entries 2 and 3 turn grey. Entry 4 (hover) is not touched here.
    for (int i = 0; i < 4; ++i) {
        frameGrey[i] = i >= 2;
    }
}
