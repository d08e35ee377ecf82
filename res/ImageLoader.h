#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include "EmbeddedImage.h"

// Decodes a compiled-in PNG (the PNG handler is registered on first use).
wxImage LoadEmbeddedImage(const EmbeddedImage& image);
wxBitmap LoadEmbeddedBitmap(const EmbeddedImage& image);
