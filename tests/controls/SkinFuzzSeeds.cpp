// Writes the starting seeds of the skin composer's fuzz corpus into the
// folder given: the skins of the skinned button and the choice box on their
// compiled-in pictures, small pictures with transparency, a focus outline
// and icons, and bytes that are no picture at all.
#include <wx/image.h>

#include <string>

#include "Images.h"
#include "SkinFuzz.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The body of PNG bytes as they are.
Bytes Raw(const Bytes& templateBytes, const Bytes& iconBytes) {
    // Two-byte big-endian length, then the template, then the icon, as the fuzz entry reads a body
    // without kSkinFuzzPictures; the length is kept correct only for templates under 65536 bytes.
    Bytes body = {static_cast<uint8_t>(templateBytes.size() >> 8),
                  static_cast<uint8_t>(templateBytes.size())};
    body.insert(body.end(), templateBytes.begin(), templateBytes.end());
    body.insert(body.end(), iconBytes.begin(), iconBytes.end());
    return body;
}

Bytes Embedded(const EmbeddedImage& image) {
    return Bytes(image.data, image.data + image.size);
}

// The header comes from the skin and flags, then the body; returns false when the seed cannot be
// written.
bool WriteSeed(const wxString& folder, const char* name, const ButtonSkin& skin, uint8_t flags,
               const Bytes& body) {
    Bytes data = SkinFuzzHeader(skin, flags);
    data.insert(data.end(), body.begin(), body.end());
    return WriteFuzzSeed(folder, name, data.data(), data.size());
}

// Three embedded frames expanded to six, on a 60x24 target with 5x5 corners.
ButtonSkin ButtonDefault() {
    ButtonSkin skin;
    skin.templateFrames = 3;
    skin.targetSize = wxSize(60, 24);
    skin.cornerSize = wxSize(5, 5);
    skin.expandFrames = true;
    return skin;
}

// The choice box face: wider, with 6x6 corners and its arrow icon at the right edge; frames 0 to 4
// alternate arrow frames 0 and 1, and frame 5 has none.
ButtonSkin ChoiceFace() {
    ButtonSkin skin = ButtonDefault();
    skin.targetSize = wxSize(82, 24);
    skin.cornerSize = wxSize(6, 6);
    skin.iconFrames = 2;
    skin.leftLabel = true;
    const int arrows[] = {0, 1, 0, 1, 0, -1};
    for (int i = 0; i < 6; ++i) {
        skin.iconIndex[i] = arrows[i];
    }
    return skin;
}

// Three frames of 9 by 8 pixels: a rounded face in three shades on a
// transparent field.
wxImage Faces() {
    wxImage image(27, 8);
    image.InitAlpha();
    for (int frame = 0; frame < 3; ++frame) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 9; ++x) {
                // Only the four outer corner pixels of each frame are transparent.
                const bool corner = (x == 0 || x == 8) && (y == 0 || y == 7);
                const int px = frame * 9 + x;
                // Frames are (0,120,200), (80,120,140) and (160,120,80), so each frame differs in
                // red and blue.
                image.SetRGB(px, y, 80 * frame, 120, 200 - 60 * frame);
                image.SetAlpha(px, y, corner ? 0 : 255);
            }
        }
    }
    return image;
}

// Two frames of 4 by 4 pixels, half transparent.
wxImage Icons() {
    wxImage image(8, 4);
    image.InitAlpha();
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 4; ++y) {
            // The left icon frame is red and the right one blue, with alpha alternating 255 and
            // 128 on a checkerboard.
            image.SetRGB(x, y, x < 4 ? 255 : 0, 0, x < 4 ? 0 : 255);
            image.SetAlpha(x, y, (x + y) % 2 ? 255 : 128);
        }
    }
    return image;
}

Bytes Pictures(const wxImage& templateImage, const wxImage& icon) {
    Bytes body = SkinFuzzPicture(templateImage);
    const Bytes iconPicture = SkinFuzzPicture(icon);
    body.insert(body.end(), iconPicture.begin(), iconPicture.end());
    return body;
}

bool WriteSeeds(const wxString& folder) {
    const Bytes none;
    ButtonSkin offsets = ChoiceFace();
    offsets.iconOffset[1] = wxPoint(-3, 2);
    offsets.focusGapFilled = true;
    offsets.frameGrey[4] = true;
    // No expansion, no focus, and a target equal to the 9x8 frame, on an opaque template without
    // alpha and an invalid icon, which gives an icon of no bytes.
    ButtonSkin plain = ButtonDefault();
    plain.expandFrames = false;
    plain.focusable = false;
    plain.targetSize = wxSize(9, 8);
    wxImage opaque(27, 8);
    opaque.SetRGB(wxRect(0, 0, 27, 8), 40, 40, 40);
    const std::string text = "no picture at all";
    // The && chain stops at the first seed that fails to write; the last seeds give bytes that are
    // no PNG, and no bytes at all.
    return WriteSeed(folder, "button-skin", ButtonDefault(), kSkinFuzzTransparent,
                     Raw(Embedded(img_button_skin), none)) &&
           WriteSeed(folder, "choice-skin", ChoiceFace(), kSkinFuzzTransparent,
                     Raw(Embedded(img_choice_skin), Embedded(img_choice_arrow))) &&
           WriteSeed(folder, "pictures", ChoiceFace(), kSkinFuzzPictures | kSkinFuzzTransparent,
                     Pictures(Faces(), Icons())) &&
           WriteSeed(folder, "pictures-offsets-gaps", offsets, kSkinFuzzPictures,
                     Pictures(Faces(), Icons())) &&
           WriteSeed(folder, "pictures-opaque-unexpanded", plain, kSkinFuzzPictures,
                     Pictures(opaque, wxImage())) &&
           WriteSeed(folder, "not-png", ButtonDefault(), kSkinFuzzTransparent,
                     Raw(Bytes(text.begin(), text.end()), none)) &&
           WriteSeed(folder, "no-bytes", ButtonDefault(), kSkinFuzzTransparent, Raw(none, none));
}

}  // namespace

// WriteFuzzSeeds takes the folder from the command line and runs WriteSeeds on it.
int main(int argc, char** argv) {
    return WriteFuzzSeeds(argc, argv, WriteSeeds);
}
