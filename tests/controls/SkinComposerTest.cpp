// The skin composer: nine-slice scaling, the standard expansion with grey
// frames, icon placement and the generated dotted focus outline.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <vector>

#include "ImageLoader.h"
#include "Images.h"
#include "SkinComposer.h"

namespace {

// Encodes an image as PNG bytes in memory, so the tests can give the composer byte templates the
// way embedded images are given; a failed save is recorded as a non-fatal failure and the bytes
// written so far are returned.
std::vector<unsigned char> EncodePng(const wxImage& image) {
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// wxImage(w, h, true) clears the colour to black and InitAlpha starts the alpha opaque, so every
// alpha byte is zeroed to make the whole picture invisible.
wxImage Transparent(int w, int h) {
    wxImage image(w, h, true);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), w * h, 0);
    return image;
}

// GetRight and GetBottom are inclusive (x + width - 1), so the +1 turns them into exclusive
// bounds; wxRect(1, 1, 6, 4) fills x 1..6 and y 1..4. The image must already have an alpha channel
// for SetAlpha.
void Fill(wxImage& image, const wxRect& rect, wxColour c, int alpha = 255) {
    for (int y = rect.y; y < rect.GetBottom() + 1; ++y) {
        for (int x = rect.x; x < rect.GetRight() + 1; ++x) {
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
            image.SetAlpha(x, y, alpha);
        }
    }
}

// The embedded three-frame button template with 5x5 corners, expanded to the six standard output
// frames.
ButtonSkin DefaultSkin() {
    ButtonSkin skin;
    skin.templateData = img_button_skin.data;
    skin.templateSize = static_cast<int>(img_button_skin.size);
    skin.templateFrames = 3;
    skin.cornerSize = wxSize(5, 5);
    skin.expandFrames = true;
    skin.outputFrames = 6;
    return skin;
}

// Frames lie side by side in a strip, so frame index starts at index * width.
wxImage Frame(const wxImage& strip, int index, wxSize size) {
    return strip.GetSubImage(wxRect(index * size.x, 0, size.x, size.y));
}

// Every pixel that is visible in either image is equal in both.
void ExpectSamePixels(const wxImage& a, const wxImage& b, const char* what) {
    // An ASSERT here only returns from this helper, so a size mismatch skips the pixel loop but
    // the calling test goes on.
    ASSERT_EQ(a.GetSize(), b.GetSize()) << what;
    int differences = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            int alphaA = a.HasAlpha() ? a.GetAlpha(x, y) : 255;
            int alphaB = b.HasAlpha() ? b.GetAlpha(x, y) : 255;
            // Two fully transparent pixels count as equal whatever their colour; an image without
            // alpha counts as opaque everywhere.
            bool same = alphaA == alphaB && (alphaA == 0 || (a.GetRed(x, y) == b.GetRed(x, y) &&
                                                             a.GetGreen(x, y) == b.GetGreen(x, y) &&
                                                             a.GetBlue(x, y) == b.GetBlue(x, y)));
            if (!same) {
                ++differences;
            }
        }
    }
    EXPECT_EQ(differences, 0) << what;
}

}  // namespace

TEST(ButtonSkin, DefaultsAndStandardFrameMap) {
    ButtonSkin skin;
    EXPECT_EQ(skin.cornerSize, wxSize(4, 4));
    EXPECT_EQ(skin.iconAlphaCap, 64);
    EXPECT_EQ(skin.outputFrames, 6);
    EXPECT_TRUE(skin.focusable);
    EXPECT_TRUE(skin.fillBackground);
    EXPECT_EQ(skin.colFocus, wxColour(128, 128, 128));
    EXPECT_EQ(skin.colListSelText, wxColour(255, 255, 220));
    // Standard map: output frames 0..4 come from template frames 0, 1, 0, 1, 2, with 2 and 3
    // turned grey; the -1 entries have no source.
    const int sources[] = {0, 1, 0, 1, 2, -1, -1};
    const bool grey[] = {false, false, true, true, false, false};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(skin.frameSource[i], sources[i]) << i;
        EXPECT_EQ(skin.iconIndex[i], -1) << i;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(skin.frameGrey[i], grey[i]) << i;
    }
    // Spoils two standard entries and one entry past the map, to show SetStandardFrameMap rewrites
    // entries 2 and grey 1 but leaves entry 9 as it is.
    skin.frameSource[2] = 7;
    skin.frameSource[9] = 3;
    skin.frameGrey[1] = true;
    skin.SetStandardFrameMap();
    EXPECT_EQ(skin.frameSource[2], 0);
    EXPECT_EQ(skin.frameSource[9], 3);
    EXPECT_FALSE(skin.frameGrey[1]);
}

// 87 / 3 gives frames 29 wide; each frame's corner pixels (0,0) and (28,24) are invisible while
// the centre of frame 0 is opaque.
TEST(SkinComposer, DefaultTemplateIsThreeFramesWithTransparentCorners) {
    wxImage image = LoadEmbeddedImage(img_button_skin);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(87, 25));
    ASSERT_TRUE(image.HasAlpha());
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(image.GetAlpha(frame * 29, 0), 0) << frame;
        EXPECT_EQ(image.GetAlpha(frame * 29 + 28, 24), 0) << frame;
    }
    EXPECT_EQ(image.GetAlpha(14, 12), 255);
}

// With expansion off and the target equal to the frame size nothing is stretched, so the strip
// must match the template pixel for pixel.
TEST(SkinComposer, TargetOfFrameSizeReproducesEveryFrame) {
    ButtonSkin skin = DefaultSkin();
    skin.expandFrames = false;
    SkinComposer composer(skin);
    ASSERT_EQ(composer.frameSize, wxSize(29, 25));
    wxImage strip =
        composer.ComposeSkinStrip(wxSize(29, 25), skin.cornerSize, true).ConvertToImage();
    wxImage source = LoadEmbeddedImage(img_button_skin);
    ASSERT_EQ(strip.GetSize(), source.GetSize());
    for (int frame = 0; frame < 3; ++frame) {
        ExpectSamePixels(Frame(strip, frame, {29, 25}), Frame(source, frame, {29, 25}), "frame");
    }
}

// Expansion raises the composer's own copy of templateFrames from 3 to 6, while the frame size
// stays that of the 29x25 template frames; six frames of 60 give a strip 360 wide.
TEST(SkinComposer, StandardExpansionGivesSixLooks) {
    ButtonSkin skin = DefaultSkin();
    SkinComposer composer(skin);
    EXPECT_EQ(composer.skin.templateFrames, 6);
    EXPECT_EQ(composer.frameSize, wxSize(29, 25));
    const wxSize target(60, 24);
    wxImage strip = composer.ComposeSkinStrip(target, skin.cornerSize, true).ConvertToImage();
    ASSERT_EQ(strip.GetSize(), wxSize(360, 24));
    ASSERT_TRUE(strip.HasAlpha());
    wxImage source = LoadEmbeddedImage(img_button_skin);

    // Corners are kept unscaled: the top-left and bottom-right 5x5 of every
    // template frame reappear at the corners of its composed frame.
    const int sourceOf[] = {0, 1, 0, 1, 2};
    for (int frame = 0; frame < 5; ++frame) {
        wxImage composed = Frame(strip, frame, target);
        wxImage from = Frame(source, sourceOf[frame], {29, 25});
        // Frames 2 and 3 are greyed by the standard frameGrey map, so their expected corners are
        // the greyscale of the source.
        if (frame == 2 || frame == 3) {
            from = from.ConvertToGreyscale();
        }
        ExpectSamePixels(composed.GetSubImage({0, 0, 5, 5}), from.GetSubImage({0, 0, 5, 5}),
                         "top-left corner");
        // The bottom-right corner sits at (60 - 5, 24 - 5) = (55, 19) in the composed frame and at
        // (29 - 5, 25 - 5) = (24, 20) in the template, even though the target is one pixel
        // shorter.
        ExpectSamePixels(composed.GetSubImage({55, 19, 5, 5}), from.GetSubImage({24, 20, 5, 5}),
                         "bottom-right corner");
    }
    // The disabled looks are grey, the others keep their colour.
    for (int frame = 2; frame <= 3; ++frame) {
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 60; ++x) {
                int px = frame * 60 + x;
                // Only visible pixels are checked, since transparent ones may keep any colour.
                if (strip.GetAlpha(px, y) > 0) {
                    ASSERT_EQ(strip.GetRed(px, y), strip.GetGreen(px, y)) << frame << "," << x;
                    ASSERT_EQ(strip.GetGreen(px, y), strip.GetBlue(px, y)) << frame << "," << x;
                }
            }
        }
    }
    // Pixel (30, 12) lies in frame 0, whose colour is kept, so red and blue differ there.
    EXPECT_NE(strip.GetRed(30, 12), strip.GetBlue(30, 12));
    // Frame 5: a dotted outline of frame 0's shape in the focus colour.
    int dots = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Frame 5 starts at 5 * 60 = 300.
            int px = 300 + x;
            if (strip.GetAlpha(px, y) == 0) {
                continue;
            }
            ++dots;
            // Dots lie on the even squares of a checkerboard: (0,0) and (1,1) may be dots, (1,0)
            // never.
            EXPECT_EQ((x + y) % 2, 0) << x << "," << y;
            EXPECT_EQ(wxColour(strip.GetRed(px, y), strip.GetGreen(px, y), strip.GetBlue(px, y)),
                      skin.colFocus);
            // GetAlpha(x, y) without the 300 offset reads frame 0, so each dot must lie where
            // frame 0's shape is visible.
            EXPECT_GT(strip.GetAlpha(x, y), 0) << "outline outside the shape at " << x << "," << y;
        }
    }
    EXPECT_GT(dots, 60);
    EXPECT_EQ(strip.GetAlpha(300 + 30, 12), 0) << "the inside stays clear";
}

// A rectangle inset by one pixel: its outline is its perimeter, dotted.
class FocusOutline : public testing::Test {
  protected:
    // Six 8x6 frames in a 48x6 template; only frame 0 has a shape, and frame 5 starts at x = 40.
    // The PNG is a member because templateData points into it for the composer's whole life.
    void SetUp() override {
        wxImage image = Transparent(6 * 8, 6);
        Fill(image, wxRect(1, 1, 6, 4), wxColour(200, 40, 40));
        png = EncodePng(image);
        skin.templateData = png.data();
        skin.templateSize = static_cast<int>(png.size());
        skin.templateFrames = 6;
        skin.cornerSize = wxSize(2, 2);
        skin.colFocus = wxColour(10, 20, 30);
        skin.colFocusGap = wxColour(240, 230, 220);
    }

    wxImage Compose() {
        SkinComposer composer(skin);
        return composer.ComposeSkinStrip(wxSize(8, 6), skin.cornerSize, true).ConvertToImage();
    }

    // The one-pixel ring of the rectangle x 1..6, y 1..4; the interior 2..5 by 2..3 is off the
    // perimeter.
    static bool OnPerimeter(int x, int y) {
        bool inside = x >= 1 && x <= 6 && y >= 1 && y <= 4;
        return inside && (x == 1 || x == 6 || y == 1 || y == 4);
    }

    std::vector<unsigned char> png;
    ButtonSkin skin;
};

// A perimeter pixel is a dot when x + y is even, e.g. (1,1) and (3,1), while (2,1) stays
// transparent; the interior and the field outside stay transparent too.
TEST_F(FocusOutline, EverySecondPerimeterPixelInFocusColour) {
    wxImage strip = Compose();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool dot = OnPerimeter(x, y) && (x + y) % 2 == 0;
            EXPECT_EQ(strip.GetAlpha(40 + x, y), dot ? 255 : 0) << x << "," << y;
            if (dot) {
                EXPECT_EQ(strip.GetRed(40 + x, y), 10);
                EXPECT_EQ(strip.GetBlue(40 + x, y), 30);
            }
        }
    }
}

// On the top edge y = 1, x + y is even exactly when x is odd, so x = 1 takes the focus colour and
// x = 2 takes colFocusGap, with no transparent gaps left.
TEST_F(FocusOutline, FilledGapsAlternateBothColours) {
    skin.focusGapFilled = true;
    wxImage strip = Compose();
    for (int x = 1; x <= 6; ++x) {
        wxColour expected = (x + 1) % 2 == 0 ? skin.colFocus : skin.colFocusGap;
        EXPECT_EQ(strip.GetAlpha(40 + x, 1), 255) << x;
        EXPECT_EQ(
            wxColour(strip.GetRed(40 + x, 1), strip.GetGreen(40 + x, 1), strip.GetBlue(40 + x, 1)),
            expected)
            << x;
    }
}

// Without focus no outline is drawn, so row 1 of frame 5 stays clear.
TEST_F(FocusOutline, NotFocusableOrSingleColourLeavesFrameFive) {
    skin.focusable = false;
    wxImage strip = Compose();
    for (int x = 40; x < 48; ++x) {
        EXPECT_EQ(strip.GetAlpha(x, 1), 0);
    }
    skin.focusable = true;
    // An opaque template of one colour, with no alpha channel; frame 5 is expected to show that
    // colour unchanged at every pixel, with no outline drawn over it.
    wxImage flat(6 * 8, 6);
    flat.SetRGB(wxRect(flat.GetSize()), 90, 90, 200);
    png = EncodePng(flat);
    skin.templateData = png.data();
    skin.templateSize = static_cast<int>(png.size());
    strip = Compose();
    for (int y = 0; y < 6; ++y) {
        for (int x = 40; x < 48; ++x) {
            ASSERT_EQ(strip.GetRed(x, y), 90) << x << "," << y;
            ASSERT_EQ(strip.GetBlue(x, y), 200) << x << "," << y;
        }
    }
}

// Icon strips: two frames of 4x4 on 10x8 frames.
class Icons : public testing::Test {
  protected:
    // Four opaque near-white 10x8 frames and an icon strip of two 4x4 frames, red then blue.
    void SetUp() override {
        wxImage face(4 * 10, 8);
        face.SetRGB(wxRect(face.GetSize()), 250, 250, 250);
        facePng = EncodePng(face);
        wxImage icon = Transparent(8, 4);
        Fill(icon, wxRect(0, 0, 4, 4), wxColour(255, 0, 0));
        Fill(icon, wxRect(4, 0, 4, 4), wxColour(0, 0, 255));
        icon.SetAlpha(7, 3, 0);  // keeps the alpha channel in the PNG
        iconPng = EncodePng(icon);
        skin.templateData = facePng.data();
        skin.templateSize = static_cast<int>(facePng.size());
        skin.templateFrames = 4;
        skin.iconData = iconPng.data();
        skin.iconSize = static_cast<int>(iconPng.size());
        skin.iconFrames = 2;
        skin.cornerSize = wxSize(2, 2);
        // Frames alternate between icon 0 and icon 1, and greying is turned off so icon colours
        // compare exactly.
        for (int i = 0; i < 4; ++i) {
            skin.iconIndex[i] = i % 2;
            skin.frameGrey[i] = false;
        }
    }

    wxImage Compose() {
        SkinComposer composer(skin);
        return composer.ComposeSkinStrip(wxSize(10, 8), skin.cornerSize, true).ConvertToImage();
    }

    // Top-left corner of the icon in frame i: the first non-face pixel.
    static wxPoint IconAt(const wxImage& strip, int frame) {
        // The face has green 250 and both icon colours have green 0, so the first pixel with green
        // below 200, row by row, is the icon's top-left; (-1, -1) when none is found.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                if (strip.GetGreen(frame * 10 + x, y) < 200) {
                    return {x, y};
                }
            }
        }
        return {-1, -1};
    }

    std::vector<unsigned char> facePng, iconPng;
    ButtonSkin skin;
};

TEST_F(Icons, CentredAndShiftedOnOddFrames) {
    wxImage strip = Compose();
    // (10 - 4) / 2 = 3, (8 - 4) / 2 = 2; odd frames one pixel right and down.
    EXPECT_EQ(IconAt(strip, 0), wxPoint(3, 2));
    // Frame 1 is odd, so its icon sits one pixel right and down at (4, 3).
    EXPECT_EQ(IconAt(strip, 1), wxPoint(4, 3));
    EXPECT_EQ(IconAt(strip, 2), wxPoint(3, 2));
    EXPECT_EQ(strip.GetRed(3, 2), 255);
    // Pixel 14 is x = 4 of frame 1, the icon's top-left there, and it is blue.
    EXPECT_EQ(strip.GetBlue(14, 3), 255) << "frame 1 shows icon frame 1";
    // The offset is added to the centred place: (3 - 2, 2 + 1) = (1, 3).
    skin.iconOffset[2] = wxPoint(-2, 1);
    EXPECT_EQ(IconAt(Compose(), 2), wxPoint(1, 3));
}

// With the label on the left the icon moves to x = 10 - 4 = 6, while y keeps its centring and its
// odd-frame shift: 2 or 3.
TEST_F(Icons, LeftLabelPutsIconAtTheRightEdge) {
    skin.leftLabel = true;
    wxImage strip = Compose();
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(IconAt(strip, frame), wxPoint(6, 2 + frame % 2)) << frame;
    }
}

TEST_F(Icons, GreyIconIsGreyAndCappedInAlpha) {
    skin.frameGrey[2] = true;
    SkinComposer composer(skin);
    wxImage icon = Transparent(8, 4);
    Fill(icon, wxRect(0, 0, 8, 4), wxColour(255, 0, 0));
    // CapAlpha is checked on its own first: an opaque pixel drops to the default cap of 64.
    composer.CapAlpha(icon);
    EXPECT_EQ(icon.GetAlpha(1, 1), 64);
    // On the composed strip the capped grey red blends over the white face.
    wxImage strip = Compose();
    int grey = 76;  // luma of pure red
    // Alpha blend rounded to nearest: (76 * 64 + 250 * 191 + 127) / 255 = 52741 / 255 = 206.
    int expected = (grey * 64 + 250 * (255 - 64) + 127) / 255;
    // Frame 2 starts at x = 20 and its icon at (3, 2), so (4, 3) is inside the icon; the tolerance
    // allows for rounding in the blend.
    EXPECT_NEAR(strip.GetRed(20 + 4, 3), expected, 1);
    EXPECT_EQ(strip.GetRed(24, 3), strip.GetBlue(24, 3));
    EXPECT_EQ(strip.GetRed(3, 2), 255) << "frame 0 keeps its colour";
}

TEST(SkinComposer, BadInputComposesNothingAndDoesNotCrash) {
    ButtonSkin skin = DefaultSkin();
    // No template frames gives an invalid bitmap.
    skin.templateFrames = 0;
    EXPECT_FALSE(SkinComposer(skin).ComposeSkinStrip({60, 24}, {5, 5}, true).IsOk());
    const unsigned char garbage[] = {1, 2, 3, 4, 5};
    skin = DefaultSkin();
    skin.templateData = garbage;
    skin.templateSize = sizeof garbage;
    EXPECT_FALSE(SkinComposer(skin).ComposeSkinStrip({60, 24}, {5, 5}, true).IsOk());
    // A template narrower than its frames, expanded or not.
    const std::vector<unsigned char> thin = EncodePng(Transparent(2, 4));
    for (bool expand : {false, true}) {
        skin = DefaultSkin();
        skin.templateData = thin.data();
        skin.templateSize = static_cast<int>(thin.size());
        skin.expandFrames = expand;
        EXPECT_FALSE(SkinComposer(skin).ComposeSkinStrip({60, 24}, {5, 5}, true).IsOk()) << expand;
    }
    // PNG bytes that are no picture, none at all, or no frames.
    struct Bytes {
        const unsigned char* data;
        int size;
        int frames;
    };
    const std::vector<unsigned char> png = EncodePng(Transparent(6, 4));
    // Five cases: bytes that are no PNG, a size of zero, a null pointer, a PNG cut to 20 bytes,
    // and a valid PNG with zero frames.
    for (const Bytes& b :
         {Bytes{garbage, sizeof garbage, 3}, Bytes{png.data(), 0, 3}, Bytes{nullptr, 10, 3},
          Bytes{png.data(), 20, 3}, Bytes{png.data(), static_cast<int>(png.size()), 0}}) {
        SCOPED_TRACE(testing::Message() << b.size << " bytes, " << b.frames << " frames");
        SkinComposer composer(b.data, b.size, b.frames);
        EXPECT_EQ(composer.templateImage, nullptr);
        EXPECT_EQ(composer.frameSize, wxSize(0, 0));
        // The composer keeps the pointer and size as given even when decoding fails.
        EXPECT_EQ(composer.skin.templateData, b.data);
        EXPECT_EQ(composer.skin.templateSize, b.size);
        EXPECT_FALSE(composer.ComposeSkinStrip({60, 24}, {5, 5}, true).IsOk());
        EXPECT_FALSE(composer.ExpandFrames({2, 4}, 6, true).IsOk());
    }
    // A target smaller than twice the corner leaves out the stretched pieces.
    skin = DefaultSkin();
    // An 8x8 target is below twice the 5x5 corners, yet a valid strip of 6 * 8 = 48 by 8 comes
    // out.
    wxBitmap small = SkinComposer(skin).ComposeSkinStrip({8, 8}, {5, 5}, true);
    ASSERT_TRUE(small.IsOk());
    EXPECT_EQ(small.GetSize(), wxSize(48, 8));
    // A frame source beyond the template leaves that frame empty.
    skin.frameSource[1] = 9;
    wxImage strip = SkinComposer(skin).ComposeSkinStrip({29, 25}, {5, 5}, true).ConvertToImage();
    EXPECT_EQ(strip.GetAlpha(29 + 14, 12), 0);
}

TEST(SkinComposer, FromBitmapAndFromPngBytes) {
    wxImage image = LoadEmbeddedImage(img_button_skin);
    // The bitmap constructor takes an already decoded strip and a frame count; it must agree with
    // the PNG-bytes constructor on frame size and output.
    SkinComposer fromBitmap(wxBitmap(image), 3);
    EXPECT_EQ(fromBitmap.frameSize, wxSize(29, 25));
    EXPECT_EQ(fromBitmap.skin.templateFrames, 3);
    SkinComposer fromPng(img_button_skin.data, static_cast<int>(img_button_skin.size), 3);
    EXPECT_EQ(fromPng.frameSize, wxSize(29, 25));
    wxImage a = fromBitmap.ComposeSkinStrip({29, 25}, {4, 4}, true).ConvertToImage();
    wxImage b = fromPng.ComposeSkinStrip({29, 25}, {4, 4}, true).ConvertToImage();
    ExpectSamePixels(a, b, "both sources");
    // Six frames of 29 give 174; frame 2 at x = 58 is grey, so red equals blue there.
    wxImage expanded = fromPng.ExpandFrames({29, 25}, 6, true).ConvertToImage();
    EXPECT_EQ(expanded.GetSize(), wxSize(174, 25));
    EXPECT_EQ(expanded.GetRed(58 + 14, 12), expanded.GetBlue(58 + 14, 12));
    EXPECT_EQ(expanded.GetAlpha(145 + 14, 12), 0) << "frame 5 is left empty";
    // Without transparency the strip has no alpha and starts white.
    wxImage opaque = fromPng.ExpandFrames({29, 25}, 6, false).ConvertToImage();
    EXPECT_FALSE(opaque.HasAlpha());
    EXPECT_EQ(opaque.GetRed(145 + 14, 12), 255);
}

// The dump is written as "1234.png" in the working directory, so the test runs in a fresh
// temporary directory.
TEST(SkinComposer, DebugDumpWritesTheStrip) {
    wxString previous = wxGetCwd();
    wxString dir = wxFileName::CreateTempFileName("skin");
    // CreateTempFileName creates a file; it is removed so a directory of that name can take its
    // place.
    wxRemoveFile(dir);
    ASSERT_TRUE(wxMkdir(dir));
    ASSERT_TRUE(wxSetWorkingDirectory(dir));
    ButtonSkin skin = DefaultSkin();
    skin.debugDump = true;
    wxBitmap strip = SkinComposer(skin).ComposeSkinStrip({60, 24}, {5, 5}, true);
    wxImage dumped("1234.png", wxBITMAP_TYPE_PNG);
    wxRemoveFile("1234.png");
    // The working directory is restored and the directory removed before any assertion, so a
    // failure leaves no changed directory behind.
    wxSetWorkingDirectory(previous);
    wxRmdir(dir);
    ASSERT_TRUE(dumped.IsOk());
    ExpectSamePixels(dumped, strip.ConvertToImage(), "dump");
}
