/*
 * Shades colours and sets the backgrounds of a window's direct children, chosen by list or by
 * control class. Both shades use the one factor from ShadeFactor: darkening scales each channel by
 * it, and lightening scales each channel's distance from 255 by it. All background setters go
 * through ColourChildren with a predicate. The typed ones first map the type code to class
 * information and do nothing for an unknown code.
 */
#include "ControlHelpers.h"

#include <wx/odcombo.h>
#include <wx/stattext.h>

#include <algorithm>
#include <functional>

#include "zrbButton.h"

namespace {

// The factor in single precision, as the shades are defined by it.
bool ShadeFactor(float x, double& factor) {
    // The negated test also refuses NaN, which fails every comparison. An x of -1 or below would
    // divide by zero or flip the factor's sign.
    if (!(x > -1.0f)) {
        return false;
    }
    // x = 1 gives 0.5 and x = 0 gives 1 (no change). A negative x above -1 gives a factor above 1.
    factor = static_cast<float>(1.0 / (1.0 + static_cast<double>(x)));
    return true;
}

unsigned char Channel(double v) {
    // The value is truncated toward zero and then clamped, because a factor above 1 can push a
    // channel past 255.
    return static_cast<unsigned char>(std::clamp(std::trunc(v), 0.0, 255.0));
}

bool Listed(const wxWindowList& windows, const wxWindow* window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

void ColourChildren(wxWindow* parent, const wxColour& colour,
                    const std::function<bool(wxWindow*)>& qualifies) {
    for (wxWindow* child : parent->GetChildren()) {
        if (qualifies(child)) {
            child->SetBackgroundColour(colour);
        }
    }
}

}  // namespace

wxColour DarkenColour(const wxColour& c, float x) {
    double f;
    if (!ShadeFactor(x, f)) {
        return c;
    }
    // With x = 1, red 200 becomes 100 and red 255 becomes 127.
    return wxColour(Channel(c.Red() * f), Channel(c.Green() * f), Channel(c.Blue() * f), c.Alpha());
}

wxColour LightenColour(const wxColour& c, float x) {
    double f;
    if (!ShadeFactor(x, f)) {
        return c;
    }
    // With x = 1, red 100 becomes 255 - 0.5 × 155 = 177.5, which truncates to 177.
    auto lighten = [f](int channel) { return Channel(255 - f * (255 - channel)); };
    return wxColour(lighten(c.Red()), lighten(c.Green()), lighten(c.Blue()), c.Alpha());
}

wxClassInfo* GetControlClassInfo(int type) {
    switch (type) {
        case 0:
            return wxCLASSINFO(wxStaticText);
        case 1:
            return wxCLASSINFO(zrbButton);
        case 2:
            return wxCLASSINFO(wxOwnerDrawnComboBox);
        default:
            return nullptr;
    }
}

void SetListedChildrenBackground(wxWindow* parent, const wxColour& colour,
                                 const wxWindowList& windows) {
    ColourChildren(parent, colour, [&](wxWindow* child) { return Listed(windows, child); });
}

void SetChildrenBackground(wxWindow* parent, int type, const wxColour& colour) {
    // An empty exception list leaves only the class test.
    SetChildrenBackgroundExcept(parent, type, colour, wxWindowList());
}

void SetChildrenBackgroundExcept(wxWindow* parent, int type, const wxColour& colour,
                                 const wxWindowList& except) {
    const wxClassInfo* info = GetControlClassInfo(type);
    if (!info) {
        return;
    }
    ColourChildren(parent, colour, [&](wxWindow* child) {
        // IsKindOf also matches subclasses of the control's class.
        return child->IsKindOf(info) && !Listed(except, child);
    });
}
