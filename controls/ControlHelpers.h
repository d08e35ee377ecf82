#pragma once

#include <wx/colour.h>
#include <wx/object.h>
#include <wx/window.h>

// A colour shaded by the factor 1 / (1 + x), channels truncated, alpha
// kept. Amounts of -1 or less are refused (the colour comes back as it is);
// channels stay within 0 to 255.
wxColour LightenColour(const wxColour& c, float x);
wxColour DarkenColour(const wxColour& c, float x);

// Class information by control type: 0 static text, 1 skinned button,
// 2 owner-drawn combo box; none for other codes.
wxClassInfo* GetControlClassInfo(int type);

// Give direct children of a window one background colour: those in the
// list, those of a control type, or those of a type except the listed ones.
void SetListedChildrenBackground(wxWindow* parent, const wxColour& colour,
                                 const wxWindowList& windows);
void SetChildrenBackground(wxWindow* parent, int type, const wxColour& colour);
void SetChildrenBackgroundExcept(wxWindow* parent, int type, const wxColour& colour,
                                 const wxWindowList& except);
