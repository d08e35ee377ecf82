#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <memory>

#include "ButtonSkin.h"

// Composes the image strip of a skinned control from a template: every
// template frame is cut into nine pieces and stretched to the target size
// with unscaled corners; optionally expanded into the standard looks first,
// with icons placed on the frames and a dotted focus outline in frame 5.
// Lives for one composition.
class SkinComposer {
  public:
    explicit SkinComposer(const ButtonSkin& skin);
    SkinComposer(const wxBitmap& strip, int frames);
    SkinComposer(const unsigned char* data, int size, int frames);

    // The strip of templateFrames frames of the target size; an invalid
    // bitmap when the template cannot be composed.
    wxBitmap ComposeSkinStrip(const wxSize& target, const wxSize& corner, bool transparent) const;
    // The template expanded by frameSource and frameGrey into count frames.
    wxBitmap ExpandFrames(const wxSize& frame, int count, bool transparent) const;
    // Draws the dotted outline of frame 0's shape over frame 5 of the strip.
    void AddFocusFrame(wxImage& strip, const wxSize& target) const;
    // Limits the alpha of every pixel to iconAlphaCap.
    void CapAlpha(wxImage& image) const;

    wxSize frameSize;
    std::unique_ptr<wxImage> templateImage;
    std::unique_ptr<wxImage> iconImage;
    ButtonSkin skin;

  private:
    wxImage ExpandImage(const wxSize& frame, int count, bool transparent) const;
    void ComposeFrame(wxImage& strip, int frame, const wxSize& target, const wxSize& corner) const;
    void PlaceIcon(wxImage& strip, int frame, const wxSize& target) const;
};
