/*
 * Turns a skin's PNG template strip of equal frames into a strip of button frames. The
 * constructors decode the template, optionally re-map it through the skin's frame tables, and
 * decode any icon strip. ComposeSkinStrip nine-slices each template frame to the target size,
 * places that frame's icon, optionally flattens the result onto white, and draws a dotted focus
 * outline into frame 5. Every piece is drawn through DrawOver, which clips to the destination and
 * blends by the source's alpha.
 */
#include "SkinComposer.h"

#include <wx/log.h>

#include <algorithm>
#include <vector>

#include "ImageLoader.h"

namespace {

// Null or empty bytes give an invalid image without calling the loader. wxLogNull silences the
// toolkit's log messages while decoding.
wxImage DecodePng(const unsigned char* data, int size) {
    if (!data || size <= 0) {
        return wxImage();
    }
    wxLogNull quiet;
    return LoadEmbeddedImage(EmbeddedImage{data, static_cast<std::size_t>(size)});
}

// The toolkit asserts on a bitmap made of an invalid image: bytes that were
// no picture give an invalid bitmap instead.
wxBitmap BitmapOf(const wxImage& image) {
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

// A fully transparent image: the field the pieces are drawn on.
wxImage BlankImage(int width, int height) {
    wxImage image(width, height, true);
    image.InitAlpha();
    // A cleared image starts black, and zero alpha makes every pixel fully transparent.
    std::fill_n(image.GetAlpha(), static_cast<std::size_t>(width) * height, 0);
    return image;
}

// The piece of an image, or an invalid image when the rectangle is empty
// or reaches outside.
wxImage Cut(const wxImage& image, const wxRect& rect) {
    // Contains refuses rectangles that reach partly outside, so GetSubImage only ever gets
    // rectangles inside the image.
    if (!image.IsOk() || rect.width <= 0 || rect.height <= 0 ||
        !wxRect(image.GetSize()).Contains(rect)) {
        return wxImage();
    }
    return image.GetSubImage(rect);
}

// Draws src over dst at (x, y), blending by src's alpha; with useMask,
// pixels of src's mask colour are left out.
void DrawOver(wxImage& dst, const wxImage& src, int x, int y, bool useMask) {
    if (!src.IsOk()) {
        return;
    }
    const bool masked = useMask && src.HasMask();
    const bool dstAlpha = dst.HasAlpha();
    for (int sy = 0; sy < src.GetHeight(); ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.GetHeight()) {
            continue;
        }
        for (int sx = 0; sx < src.GetWidth(); ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst.GetWidth()) {
                continue;
            }
            const int r = src.GetRed(sx, sy), g = src.GetGreen(sx, sy), b = src.GetBlue(sx, sy);
            if (masked && r == src.GetMaskRed() && g == src.GetMaskGreen() &&
                b == src.GetMaskBlue()) {
                continue;
            }
            // A source or destination without alpha counts as opaque.
            const int sa = src.HasAlpha() ? src.GetAlpha(sx, sy) : 255;
            const int da = dstAlpha ? dst.GetAlpha(dx, dy) : 255;
            if (sa == 0) {
                continue;
            }
            // An opaque source, or a fully transparent destination, is simply copied, taking the
            // source's alpha.
            if (sa == 255 || da == 0) {
                dst.SetRGB(dx, dy, r, g, b);
                if (dstAlpha) {
                    dst.SetAlpha(dx, dy, sa);
                }
                continue;
            }
            // This is source-over blending: the destination adds da × (1 - sa/255). For sa = 128
            // over da = 255, under is 127 and out is 255, so each channel weighs source against
            // destination 128 to 127.
            const double under = da * (255 - sa) / 255.0;
            const double out = sa + under;
            auto mix = [&](int s, int d) {
                return static_cast<unsigned char>((s * sa + d * under) / out + 0.5);
            };
            dst.SetRGB(dx, dy, mix(r, dst.GetRed(dx, dy)), mix(g, dst.GetGreen(dx, dy)),
                       mix(b, dst.GetBlue(dx, dy)));
            if (dstAlpha) {
                // The alpha is the rounded coverage, which is 255 in that example.
                dst.SetAlpha(dx, dy, static_cast<unsigned char>(out + 0.5));
            }
        }
    }
}

// Without transparency a strip starts white and keeps no alpha channel.
wxImage Flatten(const wxImage& image) {
    wxImage flat(image.GetWidth(), image.GetHeight());
    flat.SetRGB(wxRect(flat.GetSize()), 255, 255, 255);
    // InitAlpha makes the white opaque, so DrawOver blends the strip onto white by the strip's
    // alpha. ClearAlpha then drops the channel.
    flat.InitAlpha();
    DrawOver(flat, image, 0, 0, false);
    flat.ClearAlpha();
    return flat;
}

bool ValidFrameCount(int count) {
    // These are the bounds of the per-frame tables in ButtonSkin.
    return count >= 1 && count <= kSkinMaxFrames;
}

}  // namespace

SkinComposer::SkinComposer(const ButtonSkin& source) : skin(source) {
    wxImage decoded = DecodePng(skin.templateData, skin.templateSize);
    // A failed decode or zero frames leaves templateImage null, and the composing methods then
    // return invalid bitmaps.
    if (!decoded.IsOk() || skin.templateFrames < 1) {
        return;
    }
    templateImage = std::make_unique<wxImage>(decoded);
    // Frame width comes from integer division: a 100-pixel template of 3 frames gives 33, and its
    // last pixel is never used.
    frameSize = wxSize(decoded.GetWidth() / skin.templateFrames, decoded.GetHeight());
    // A template narrower than its frames has none to expand.
    if (skin.expandFrames && ValidFrameCount(skin.outputFrames) && frameSize.x > 0) {
        *templateImage = ExpandImage(frameSize, skin.outputFrames, true);
        // The expanded strip keeps the frame size, so only the frame count changes.
        skin.templateFrames = static_cast<std::uint8_t>(skin.outputFrames);
    }
    wxImage icon = DecodePng(skin.iconData, skin.iconSize);
    if (icon.IsOk()) {
        iconImage = std::make_unique<wxImage>(icon);
    }
}

SkinComposer::SkinComposer(const wxBitmap& strip, int frames) {
    // The count is clamped to the byte range before any check, so it is stored even when the strip
    // is refused.
    skin.templateFrames = static_cast<std::uint8_t>(std::clamp(frames, 0, 255));
    if (!strip.IsOk() || frames < 1) {
        return;
    }
    templateImage = std::make_unique<wxImage>(strip.ConvertToImage());
    frameSize = wxSize(strip.GetWidth() / frames, strip.GetHeight());
}

SkinComposer::SkinComposer(const unsigned char* data, int size, int frames)
    : SkinComposer(BitmapOf(DecodePng(data, size)), frames) {
    skin.templateData = data;
    skin.templateSize = size;
}

wxImage SkinComposer::ExpandImage(const wxSize& frame, int count, bool transparent) const {
    wxImage strip = BlankImage(count * frame.x, frame.y);
    // A count beyond the tables is cut to kSkinMaxFrames.
    for (int i = 0; i < count && i < kSkinMaxFrames; ++i) {
        const int source = skin.frameSource[i];
        if (source == -1) {
            continue;
        }
        // A source of -1, or a source beyond the template, leaves that frame transparent; Cut
        // gives an invalid piece and DrawOver skips it.
        wxImage piece = Cut(*templateImage, wxRect(source * frame.x, 0, frame.x, frame.y));
        if (piece.IsOk() && skin.frameGrey[i]) {
            piece = piece.ConvertToGreyscale();
        }
        DrawOver(strip, piece, i * frame.x, 0, true);
    }
    return transparent ? strip : Flatten(strip);
}

wxBitmap SkinComposer::ExpandFrames(const wxSize& frame, int count, bool transparent) const {
    if (!templateImage || frame.x <= 0 || frame.y <= 0 || !ValidFrameCount(count)) {
        return wxBitmap();
    }
    return wxBitmap(ExpandImage(frame, count, transparent));
}

void SkinComposer::ComposeFrame(wxImage& strip, int frame, const wxSize& target,
                                const wxSize& corner) const {
    // X is the frame's left edge in the template and D its left edge in the output. For frame 2,
    // frame width 20 and target width 40, X is 40 and D is 80.
    const int X = frame * frameSize.x, D = frame * target.x;
    const int fw = frameSize.x, fh = frameSize.y, W = target.x, H = target.y;
    const int cx = corner.x, cy = corner.y;
    struct Piece {
        wxRect source;
        wxSize size;
        wxPoint at;
    };
    // Nine pieces are cut: the four cx × cy corners are copied, the top and bottom edges are
    // stretched in width, the sides in height, and the centre in both. With a 20×20 frame, 4×4
    // corners and a 60×30 target, the top edge's 12×4 pixels are scaled to 52×4.
    const Piece pieces[] = {
        {{X, 0, cx, cy}, {cx, cy}, {D, 0}},
        {{X + cx, 0, fw - 2 * cx, cy}, {W - 2 * cx, cy}, {D + cx, 0}},
        {{X + fw - cx, 0, cx, cy}, {cx, cy}, {D + W - cx, 0}},
        {{X, cy, cx, fh - 2 * cy}, {cx, H - 2 * cy}, {D, cy}},
        {{X + cx, cy, fw - 2 * cx, fh - 2 * cy}, {W - 2 * cx, H - 2 * cy}, {D + cx, cy}},
        {{X + fw - cx, cy, cx, fh - 2 * cy}, {cx, H - 2 * cy}, {D + W - cx, cy}},
        {{X, fh - cy, cx, cy}, {cx, cy}, {D, H - cy}},
        {{X + cx, fh - cy, fw - 2 * cx, cy}, {W - 2 * cx, cy}, {D + cx, H - cy}},
        {{X + fw - cx, fh - cy, cx, cy}, {cx, cy}, {D + W - cx, H - cy}},
    };
    for (const Piece& p : pieces) {
        // A target no larger than two corners gives empty middle pieces, which are skipped.
        if (p.size.x <= 0 || p.size.y <= 0) {
            continue;
        }
        wxImage piece = Cut(*templateImage, p.source);
        if (!piece.IsOk()) {
            continue;
        }
        if (piece.GetSize() != p.size) {
            piece = piece.Scale(p.size.x, p.size.y, wxIMAGE_QUALITY_HIGH);
        }
        DrawOver(strip, piece, p.at.x, p.at.y, true);
    }
}

void SkinComposer::PlaceIcon(wxImage& strip, int frame, const wxSize& target) const {
    // An index of -1 means the frame shows no icon.
    const int k = skin.iconIndex[frame];
    if (!iconImage || skin.iconFrames < 1 || k == -1) {
        return;
    }
    // The icon strip holds iconFrames equal-width icons. Index k selects the k-th one, and an
    // index past the strip gives nothing.
    const int iw = iconImage->GetWidth() / skin.iconFrames, ih = iconImage->GetHeight();
    wxImage icon = Cut(*iconImage, wxRect(k * iw, 0, iw, ih));
    if (!icon.IsOk()) {
        return;
    }
    if (skin.frameGrey[frame]) {
        // A greyed icon is also limited to iconAlphaCap opacity, 64 by default, so it looks faded.
        icon = icon.ConvertToGreyscale();
        CapAlpha(icon);
    }
    // Centring: a 16-pixel icon in a 40-pixel frame starts at dx = 12.
    const int dx = (target.x - iw) / 2, dy = (target.y - ih) / 2;
    const wxPoint offset = skin.iconOffset[frame];
    // Odd frames, the pressed ones in the standard map, move the icon one pixel down. When
    // centred, they also move it one pixel right.
    const int p = frame % 2;
    const int D = frame * target.x;
    const int y = offset.y + p + dy;
    // With leftLabel the icon is placed against the frame's right edge instead of centred.
    const int x = skin.leftLabel ? D + target.x - iw + offset.x : D + dx + offset.x + p;
    DrawOver(strip, icon, x, y, false);
}

wxBitmap SkinComposer::ComposeSkinStrip(const wxSize& target, const wxSize& corner,
                                        bool transparent) const {
    const int frames = skin.templateFrames;
    if (!templateImage || !ValidFrameCount(frames) || frameSize.x <= 0 || target.x <= 0 ||
        target.y <= 0) {
        return wxBitmap();
    }
    // Frames are laid side by side at the target width, which can differ from the template's frame
    // width.
    wxImage strip = BlankImage(frames * target.x, target.y);
    for (int i = 0; i < frames; ++i) {
        ComposeFrame(strip, i, target, corner);
        PlaceIcon(strip, i, target);
    }
    if (!transparent) {
        strip = Flatten(strip);
    }
    // The focus outline goes into frame 5, so the strip must have at least six frames.
    if (skin.focusable && frames > 5) {
        AddFocusFrame(strip, target);
    }
    if (skin.debugDump) {
        wxLogNull quiet;
        // The strip is saved as a PNG to a fixed file name in the working directory.
        strip.SaveFile("1234.png", wxBITMAP_TYPE_PNG);
    }
    return wxBitmap(strip);
}

void SkinComposer::AddFocusFrame(wxImage& strip, const wxSize& target) const {
    const int W = target.x, H = target.y;
    // The strip must hold six target-sized frames, since frame 0 is read and frame 5 is written.
    if (strip.GetWidth() < 6 * W || strip.GetHeight() < H || W <= 0 || H <= 0) {
        return;
    }
    // Frame 0 supplies the shape that the outline follows.
    wxImage shape = strip.GetSubImage(wxRect(0, 0, W, H));
    if (!shape.HasAlpha()) {
        shape.InitAlpha();
    }
    enum Mark { kBlack, kWhite, kBlue };
    std::vector<Mark> marks(static_cast<std::size_t>(W) * H);
    auto at = [&](int x, int y) -> Mark& { return marks[static_cast<std::size_t>(y) * W + x]; };
    // The colour of the top-left pixel counts as background, and every pixel of that colour is
    // outside the shape.
    const int keyR = shape.GetRed(0, 0), keyG = shape.GetGreen(0, 0), keyB = shape.GetBlue(0, 0);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool key = shape.GetRed(x, y) == keyR && shape.GetGreen(x, y) == keyG &&
                             shape.GetBlue(x, y) == keyB;
            at(x, y) = key ? kBlack : kWhite;
        }
    }
    // Each pass turns the first white pixel it meets blue; a pixel already
    // blue is passed over, so straight edges come out two pixels deep.
    auto firstWhite = [&](int x, int y) {
        if (at(x, y) != kWhite) {
            return false;
        }
        at(x, y) = kBlue;
        return true;
    };
    // The passes scan each column from the top, each row from the left, then columns from the
    // bottom and rows from the right. The last two passes never reach column 0 or row 0.
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H && !firstWhite(x, y); ++y) {
        }
    }
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W && !firstWhite(x, y); ++x) {
        }
    }
    for (int x = W - 1; x >= 1; --x) {
        for (int y = H - 1; y >= 1 && !firstWhite(x, y); --y) {
        }
    }
    for (int y = H - 1; y >= 1; --y) {
        for (int x = W - 1; x >= 1 && !firstWhite(x, y); --x) {
        }
    }
    const wxColour& ink = skin.colFocus;
    const wxColour& gap = skin.colFocusGap;
    // Pixels off the outline become transparent, and outline pixels take the ink colour.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (at(x, y) != kBlue) {
                shape.SetAlpha(x, y, 0);
            } else {
                shape.SetRGB(x, y, ink.Red(), ink.Green(), ink.Blue());
            }
            // Every second pixel is a gap: a dotted line.
            if ((x + y) % 2 == 1) {
                if (skin.focusGapFilled) {
                    shape.SetRGB(x, y, gap.Red(), gap.Green(), gap.Blue());
                } else {
                    shape.SetAlpha(x, y, 0);
                }
            }
        }
    }
    // The outline is blended over frame 5's existing content rather than replacing it.
    DrawOver(strip, shape, 5 * W, 0, true);
}

void SkinComposer::CapAlpha(wxImage& image) const {
    if (!image.HasAlpha()) {
        return;
    }
    unsigned char* alpha = image.GetAlpha();
    const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    for (std::size_t i = 0; i < count; ++i) {
        // Alpha is only ever lowered, so pixels already below the cap keep their value.
        alpha[i] = std::min(alpha[i], skin.iconAlphaCap);
    }
}
