// Draws the zoom button strips of the plot panes into res/: four 13 by 13
// frames each (normal, pressed, disabled, disabled and on), a round grey
// button lit from the top left with a plus or a minus sign.
//
//   g++ gen_zoom_buttons.cpp $(wx-config --cxxflags --libs core,base) -o gen
//   ./gen ../../res
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cmath>

namespace {

const int kFrame = 13;
const int kFrames = 4;

struct Look {
    double light;    // grey at the lit top left
    double dark;     // grey at the bottom right
    double rim;      // grey of the outline
    int sign;        // grey of the sign
    int signOffset;  // pressed buttons move their sign by one pixel
};

const Look kLooks[kFrames] = {
    {240, 165, 96, 0, 0},     // normal
    {150, 205, 80, 0, 1},     // pressed: lit from the bottom right
    {228, 208, 165, 150, 0},  // disabled
    {196, 214, 150, 150, 1},  // disabled and on
};

// Share of the pixel (x, y) inside a circle, from 4 x 4 samples.
double Coverage(int x, int y, double cx, double cy, double r) {
    int inside = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sx = x + (i + 0.5) / 4 - cx;
            double sy = y + (j + 0.5) / 4 - cy;
            inside += sx * sx + sy * sy <= r * r;
        }
    }
    return inside / 16.0;
}

void SetPixel(wxImage& image, int x, int y, int grey, int alpha) {
    image.SetRGB(x, y, grey, grey, grey);
    image.SetAlpha(x, y, alpha);
}

void DrawButton(wxImage& image, int frame, const Look& look, bool plus) {
    const double c = (kFrame - 1) / 2.0 + 0.5;
    for (int y = 0; y < kFrame; ++y) {
        for (int x = 0; x < kFrame; ++x) {
            double outer = Coverage(x, y, c, c, 6.5);
            double inner = Coverage(x, y, c, c, 5.5);
            double t = (x + y) / (2.0 * (kFrame - 1));
            double face = look.light + (look.dark - look.light) * t;
            double grey =
                inner > 0 ? (face * inner + look.rim * (outer - inner)) / outer : look.rim;
            SetPixel(image, frame * kFrame + x, y, static_cast<int>(grey + 0.5),
                     static_cast<int>(outer * 255 + 0.5));
        }
    }
    int mid = kFrame / 2 + look.signOffset;
    for (int i = -3; i <= 3; ++i) {
        SetPixel(image, frame * kFrame + mid + i, mid, look.sign, 255);
        if (plus) {
            SetPixel(image, frame * kFrame + mid, mid + i, look.sign, 255);
        }
    }
}

bool WriteStrip(const wxString& path, bool plus) {
    wxImage image(kFrame * kFrames, kFrame);
    image.InitAlpha();
    for (int frame = 0; frame < kFrames; ++frame) {
        DrawButton(image, frame, kLooks[frame], plus);
    }
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer init;
    wxImage::AddHandler(new wxPNGHandler);
    wxString dir = argc > 1 ? argv[1] : ".";
    bool ok = WriteStrip(dir + "/plot_zoom_plus.png", true) &&
              WriteStrip(dir + "/plot_zoom_minus.png", false);
    return ok ? 0 : 1;
}
