// Draws the compiled-in images of the custom controls into res/: the
// default button skin, the choice box skin and its drop arrows (PNG) and
// the five fader knobs (XPM). Not part of the
// build; after changing a look, compile it with
//   g++ -std=c++17 tools/imagegen/ControlImages.cpp $(wx-config --cxxflags --libs core,base)
// and run the program with the res folder as its argument.
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

// One palette for all control images.
const Rgb kFace{160, 174, 198};
const Rgb kFaceLight{216, 224, 238};
const Rgb kFacePressed{84, 96, 118};
const Rgb kRim{36, 42, 56};
const Rgb kRing{0, 210, 235};

int Clamp(double v) {
    return std::max(0, std::min(255, static_cast<int>(std::lround(v))));
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {Clamp(a.r + (b.r - a.r) * t), Clamp(a.g + (b.g - a.g) * t),
            Clamp(a.b + (b.b - a.b) * t)};
}

// Signed distance from (px, py) to a rounded rectangle (negative inside).
double RoundedDistance(double px, double py, double w, double h, double radius) {
    double qx = std::fabs(px - w / 2) - (w / 2 - radius);
    double qy = std::fabs(py - h / 2) - (h / 2 - radius);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Coverage of a pixel by the rounded rectangle, 4x4 supersampled.
double Coverage(int x, int y, double w, double h, double radius, double inset) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            double px = x + (sx + 0.5) / 4 - inset;
            double py = y + (sy + 0.5) / 4 - inset;
            if (RoundedDistance(px, py, w - 2 * inset, h - 2 * inset, radius) <= 0) {
                ++hits;
            }
        }
    }
    return hits / 16.0;
}

void Put(wxImage& image, int x, int y, Rgb c, double alpha) {
    int a = Clamp(alpha * 255);
    if (a == 0) {
        // Transparent pixels are black, so the face never matches them.
        image.SetRGB(x, y, 0, 0, 0);
    } else {
        image.SetRGB(x, y, c.r, c.g, c.b);
    }
    image.SetAlpha(x, y, a);
}

// Frame 0 and 1: a rounded face, lit from the top left; the pressed face is
// darker with a dark rim.
void DrawFace(wxImage& image, int x0, int fw, int fh, bool pressed) {
    const double radius = 4.5;
    for (int y = 0; y < fh; ++y) {
        for (int x = 0; x < fw; ++x) {
            double cover = Coverage(x, y, fw, fh, radius, 0);
            double t = std::min(1.0, (x * 0.5 + y) / (fh * 0.9));
            Rgb c = pressed ? kFacePressed : Mix(kFaceLight, kFace, t);
            bool inner = Coverage(x, y, fw, fh, radius - 1.5, 1.5) > 0.5;
            if (!inner) {
                c = pressed ? kRim : Mix(kFace, kRim, 0.45);
            }
            Put(image, x0 + x, y, c, cover);
        }
    }
}

// Frame 2: a translucent ring on a transparent field, drawn over the face.
void DrawRing(wxImage& image, int x0, int fw, int fh) {
    const double radius = 4.5;
    for (int y = 0; y < fh; ++y) {
        for (int x = 0; x < fw; ++x) {
            double outer = Coverage(x, y, fw, fh, radius, 0);
            double inner = Coverage(x, y, fw, fh, radius - 2, 2);
            Put(image, x0 + x, y, kRing, (outer - inner) * 0.7);
        }
    }
}

void WriteButtonSkin(const std::string& dir) {
    const int fw = 29, fh = 25;
    wxImage image(3 * fw, fh);
    image.InitAlpha();
    DrawFace(image, 0, fw, fh, false);
    DrawFace(image, fw, fw, fh, true);
    DrawRing(image, 2 * fw, fw, fh);
    image.SaveFile(dir + "/button_skin.png", wxBITMAP_TYPE_PNG);
}

// Mixes c over the pixel by alpha: for shapes drawn over a face.
void Over(wxImage& image, int x, int y, Rgb c, double alpha) {
    if (alpha <= 0) {
        return;
    }
    Rgb under{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    Rgb mixed = Mix(under, c, alpha);
    image.SetRGB(x, y, mixed.r, mixed.g, mixed.b);
}

// The choice box's hover face: the normal face a shade darker, so its light
// text stays readable, with the ring of the button's hover look inside.
void DrawHoverFace(wxImage& image, int x0, int fw, int fh) {
    DrawFace(image, x0, fw, fh, false);
    const double radius = 4.5;
    for (int y = 0; y < fh; ++y) {
        for (int x = 0; x < fw; ++x) {
            if (image.GetAlpha(x0 + x, y) == 0) {
                continue;
            }
            Over(image, x0 + x, y, kFacePressed, 0.45);
            double outer = Coverage(x, y, fw, fh, radius - 1, 1);
            double inner = Coverage(x, y, fw, fh, radius - 2.5, 2.5);
            Over(image, x0 + x, y, kRing, (outer - inner) * 0.8);
        }
    }
}

// Three full faces (normal, pressed or open, hover): the choice box shows
// one of them at a time, not a hover overlay.
void WriteChoiceSkin(const std::string& dir) {
    const int fw = 40, fh = 22;
    wxImage image(3 * fw, fh);
    image.InitAlpha();
    DrawFace(image, 0, fw, fh, false);
    DrawFace(image, fw, fw, fh, true);
    DrawHoverFace(image, 2 * fw, fw, fh);
    image.SaveFile(dir + "/choice_skin.png", wxBITMAP_TYPE_PNG);
}

// The drop arrow placed at the right edge of every face: a separator and a
// down-pointing triangle; dark for the light faces, light for the dark one.
void DrawArrow(wxImage& image, int x0, int fw, int fh, Rgb ink) {
    const double left = fw / 2.0 - 4.5, right = fw / 2.0 + 4.5;
    const double top = fh / 2.0 - 2.5, bottom = fh / 2.0 + 2.5;
    for (int y = 0; y < fh; ++y) {
        for (int x = 0; x < fw; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
                    double t = (py - top) / (bottom - top);
                    double half = (right - left) / 2 * (1 - t);
                    if (t >= 0 && t <= 1 && std::fabs(px - fw / 2.0) <= half) {
                        ++hits;
                    }
                }
            }
            double alpha = hits / 16.0;
            if (x == 1 && y >= 3 && y < fh - 3) {
                alpha = 0.5;
            }
            Put(image, x0 + x, y, ink, alpha);
        }
    }
}

void WriteChoiceArrows(const std::string& dir) {
    const int fw = 20, fh = 12;
    wxImage image(2 * fw, fh);
    image.InitAlpha();
    DrawArrow(image, 0, fw, fh, kRim);
    DrawArrow(image, fw, fw, fh, kFaceLight);
    image.SaveFile(dir + "/choice_arrow.png", wxBITMAP_TYPE_PNG);
}

// A grey fader cap: horizontal shading across the width, transparent
// corners, a black centre line (shaded styles) or dot (flat styles).
std::vector<std::vector<int>> DrawKnob(int w, int h, bool shaded, bool bands,
                                       std::vector<Rgb>& colours) {
    std::vector<std::vector<int>> pixels(h, std::vector<int>(w, -1));
    std::map<std::tuple<int, int, int>, int> index;
    auto colour = [&](Rgb c) {
        auto key = std::make_tuple(c.r, c.g, c.b);
        auto it = index.find(key);
        if (it != index.end()) {
            return it->second;
        }
        colours.push_back(c);
        return index[key] = static_cast<int>(colours.size()) - 1;
    };
    const Rgb light{222, 222, 222}, mid{168, 168, 168}, dark{96, 96, 96}, black{0, 0, 0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
            if (corner) {
                continue;
            }
            double across = static_cast<double>(x) / (w - 1);
            double along = static_cast<double>(y) / (h - 1);
            Rgb c = mid;
            if (shaded) {
                // Light at the left, dark at the right, a little darker
                // towards the bottom: a cap lit from the top left.
                c = Mix(light, dark, across);
                c = Mix(c, dark, along * 0.25);
            }
            if (x == 0 || y == 0) {
                c = Mix(c, light, 0.5);
            }
            if (x == w - 1 || y == h - 1) {
                c = Mix(c, dark, 0.6);
            }
            if (bands && (y == h / 4 || y == h - 1 - h / 4)) {
                c = black;
            }
            bool centre = shaded ? (y == h / 2 && x > 0 && x < w - 1)
                                 : (y == h / 2 && std::abs(x - w / 2) <= 1);
            if (centre) {
                c = black;
            }
            pixels[y][x] = colour(c);
        }
    }
    return pixels;
}

std::string Code(int i) {
    const std::string digits = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
    return std::string(1, digits[i / 64]) + digits[i % 64];
}

void WriteKnob(const std::string& dir, int style, int w, int h, bool shaded, bool bands) {
    std::vector<Rgb> colours;
    auto pixels = DrawKnob(w, h, shaded, bands, colours);
    std::string name = "fader_knob" + std::to_string(style);
    FILE* out = std::fopen((dir + "/" + name + ".xpm").c_str(), "w");
    std::fprintf(out, "/* XPM */\nstatic const char* const %s_xpm[] = {\n", name.c_str());
    std::fprintf(out, "\"%d %d %zu 2\",\n", w, h, colours.size() + 1);
    std::fprintf(out, "\"   c None\",\n");
    for (std::size_t i = 0; i < colours.size(); ++i) {
        std::fprintf(out, "\"%s c #%02X%02X%02X\",\n", Code(static_cast<int>(i)).c_str(),
                     colours[i].r, colours[i].g, colours[i].b);
    }
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            row += pixels[y][x] < 0 ? "  " : Code(pixels[y][x]);
        }
        std::fprintf(out, "\"%s\"%s\n", row.c_str(), y == h - 1 ? "};" : ",");
    }
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer init;
    wxImage::AddHandler(new wxPNGHandler);
    std::string dir = argc > 1 ? argv[1] : "res";
    WriteButtonSkin(dir);
    WriteChoiceSkin(dir);
    WriteChoiceArrows(dir);
    WriteKnob(dir, 0, 7, 15, false, false);
    WriteKnob(dir, 1, 11, 21, false, true);
    WriteKnob(dir, 2, 13, 27, true, false);
    WriteKnob(dir, 3, 15, 31, true, false);
    WriteKnob(dir, 4, 17, 35, true, false);
    return 0;
}
