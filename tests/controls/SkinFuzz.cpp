// Fuzz entry of the skin composer: a skin of any geometry and frame maps,
// its template and icon as PNG bytes as they come or as small pictures,
// through all three constructors, the composition, the expansion, the focus
// outline and the alpha cap. Crashes, sanitizer reports, toolkit assertions
// and broken invariants all abort: a composer without a template composes
// nothing, a strip is its frames times the target wide and the target high,
// the frame size is the template's width per frame and its height, and no
// capped alpha is above the cap.
#include "SkinFuzz.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>

#include "ImageLoader.h"
#include "SkinComposer.h"

namespace {

// The templates are compiled-in pictures of a few thousand pixels: bytes
// that would decode into more are beyond what the composer is given (the
// strips would outgrow the fuzzer's memory limit).
constexpr uint64_t kMaxPixels = 1 << 16;

// Reads the input from the front; past its end every byte is 0.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int Signed() { return static_cast<int8_t>(Byte()); }
    wxColour Colour() {
        const uint8_t r = Byte(), g = Byte(), b = Byte();
        return wxColour(r, g, b);
    }
    // The next count bytes, fewer where the input ends.
    std::vector<unsigned char> Take(size_t count) {
        const size_t n = std::min(count, size_ - at_);
        std::vector<unsigned char> bytes(data_ + at_, data_ + at_ + n);
        at_ += n;
        return bytes;
    }
    std::vector<unsigned char> Rest() { return Take(size_ - at_); }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

uint8_t ReadHeader(Reader& in, ButtonSkin& skin) {
    const uint8_t flags = in.Byte();
    skin.templateFrames = in.Byte();
    skin.targetSize.x = in.Byte();
    skin.targetSize.y = in.Byte();
    skin.cornerSize.x = in.Signed();
    skin.cornerSize.y = in.Signed();
    skin.outputFrames = in.Byte();
    skin.iconFrames = in.Byte();
    skin.iconAlphaCap = in.Byte();
    for (int& source : skin.frameSource) {
        source = in.Signed();
    }
    for (int& index : skin.iconIndex) {
        index = in.Signed();
    }
    for (bool& grey : skin.frameGrey) {
        grey = (in.Byte() & 1) != 0;
    }
    for (wxPoint& offset : skin.iconOffset) {
        offset.x = in.Signed();
        offset.y = in.Signed();
    }
    skin.colFocus = in.Colour();
    skin.colFocusGap = in.Colour();
    skin.expandFrames = (flags & kSkinFuzzExpand) != 0;
    skin.focusable = (flags & kSkinFuzzFocusable) != 0;
    skin.focusGapFilled = (flags & kSkinFuzzGapFilled) != 0;
    skin.leftLabel = (flags & kSkinFuzzLeftLabel) != 0;
    return flags;
}

std::vector<unsigned char> ReadPicture(Reader& in) {
    const int width = in.Byte() % kSkinFuzzPictureSide;
    const int height = in.Byte() % kSkinFuzzPictureSide;
    const bool alpha = (in.Byte() & 1) != 0;
    if (width == 0 || height == 0) {
        return {};
    }
    wxImage image(width, height);
    if (alpha) {
        image.InitAlpha();
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t r = in.Byte(), g = in.Byte(), b = in.Byte();
            image.SetRGB(x, y, r, g, b);
            if (alpha) {
                image.SetAlpha(x, y, in.Byte());
            }
        }
    }
    wxMemoryOutputStream out;
    FuzzCheck(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

uint32_t BigEndian(const std::vector<unsigned char>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Bytes that the PNG decoder refuses, or a picture of at most kMaxPixels;
// its header comes first, right after the signature.
bool WithinLimit(const std::vector<unsigned char>& bytes) {
    static const unsigned char kHead[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                          0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (bytes.size() < sizeof kHead + 8 ||
        !std::equal(kHead, kHead + sizeof kHead, bytes.begin())) {
        return true;
    }
    return uint64_t{BigEndian(bytes, 16)} * BigEndian(bytes, 20) <= kMaxPixels;
}

// Never a null pointer, also for no bytes: a size of 0 stands on its own.
const unsigned char* BytesOf(const std::vector<unsigned char>& bytes) {
    static const unsigned char kNone = 0;
    return bytes.empty() ? &kNone : bytes.data();
}

void CheckStrip(const wxBitmap& strip, int frames, const wxSize& frame) {
    if (strip.IsOk()) {
        FuzzCheck(strip.GetWidth() == frames * frame.x && strip.GetHeight() == frame.y);
    }
}

// Everything a composer does, on the skin's geometry.
void Exercise(const SkinComposer& composer, const ButtonSkin& skin, bool transparent) {
    const wxSize target = skin.targetSize;
    const wxBitmap strip = composer.ComposeSkinStrip(target, skin.cornerSize, transparent);
    FuzzCheck(composer.templateImage || !strip.IsOk());
    CheckStrip(strip, composer.skin.templateFrames, target);
    const wxBitmap expanded =
        composer.ExpandFrames(composer.frameSize, skin.outputFrames, transparent);
    FuzzCheck(composer.templateImage || !expanded.IsOk());
    CheckStrip(expanded, skin.outputFrames, composer.frameSize);
    if (strip.IsOk()) {
        wxImage image = strip.ConvertToImage();
        composer.AddFocusFrame(image, target);
        FuzzCheck(image.GetSize() == strip.GetSize());
    }
    if (composer.iconImage) {
        wxImage icon = *composer.iconImage;
        composer.CapAlpha(icon);
        const size_t pixels = static_cast<size_t>(icon.GetWidth()) * icon.GetHeight();
        FuzzCheck(!icon.HasAlpha() ||
                  std::all_of(icon.GetAlpha(), icon.GetAlpha() + pixels,
                              [&](unsigned char a) { return a <= skin.iconAlphaCap; }));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The pictures are encoded before anything is decoded.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    Reader in(data, size);
    ButtonSkin skin;
    const uint8_t flags = ReadHeader(in, skin);
    std::vector<unsigned char> templateBytes, iconBytes;
    if (flags & kSkinFuzzPictures) {
        templateBytes = ReadPicture(in);
        iconBytes = ReadPicture(in);
    } else {
        const size_t count = size_t{in.Byte()} << 8 | in.Byte();
        templateBytes = in.Take(count);
        iconBytes = in.Rest();
    }
    if (!WithinLimit(templateBytes) || !WithinLimit(iconBytes)) {
        return 0;
    }
    const bool transparent = (flags & kSkinFuzzTransparent) != 0;
    const int templateSize = static_cast<int>(templateBytes.size());
    skin.templateData = BytesOf(templateBytes);
    skin.templateSize = templateSize;
    skin.iconData = BytesOf(iconBytes);
    skin.iconSize = static_cast<int>(iconBytes.size());
    Exercise(SkinComposer(skin), skin, transparent);

    // The strip and PNG constructors, on the template alone.
    const int frames = skin.templateFrames;
    const SkinComposer fromBytes(skin.templateData, templateSize, frames);
    wxImage decoded;
    {
        wxLogNull quiet;
        decoded = LoadEmbeddedImage(EmbeddedImage{skin.templateData, templateBytes.size()});
    }
    FuzzCheck(static_cast<bool>(fromBytes.templateImage) == (decoded.IsOk() && frames >= 1));
    if (fromBytes.templateImage) {
        FuzzCheck(fromBytes.frameSize == wxSize(decoded.GetWidth() / frames, decoded.GetHeight()));
        const SkinComposer fromStrip(wxBitmap(decoded), frames);
        FuzzCheck(fromStrip.frameSize == fromBytes.frameSize);
        Exercise(fromStrip, skin, transparent);
    }
    Exercise(fromBytes, skin, transparent);
    return 0;
}
