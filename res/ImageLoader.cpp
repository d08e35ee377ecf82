/*
 * Decodes in-memory bytes as PNG, registering the PNG handler only when none is there yet, and
 * converts the image to a bitmap.
 */
#include "ImageLoader.h"

#include <wx/mstream.h>

wxImage LoadEmbeddedImage(const EmbeddedImage& image) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxMemoryInputStream stream(image.data, image.size);
    return wxImage(stream, wxBITMAP_TYPE_PNG);
}

wxBitmap LoadEmbeddedBitmap(const EmbeddedImage& image) {
    return wxBitmap(LoadEmbeddedImage(image));
}
