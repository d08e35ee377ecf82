// Draws the main window's images (tool icons, transport strips, program and
// document icons, the about box's images, the XPM window icon) and writes
// them into res/.
// Not part of the build; run from the repository root after a change:
//   g++ -std=c++17 -O2 tools/imagegen/AppImages.cpp -o /tmp/appimages
//       $(wx-config --cxxflags --libs core,base)
//   /tmp/appimages res
#include <wx/image.h>
#include <wx/init.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Channels are ints meant for 0..255; Mix and Grey below build new values by truncating toward
// zero, not rounding.
struct Rgb {
    int r, g, b;
};

// One palette for every image.
const Rgb kOutline{46, 52, 64};
const Rgb kBlue{52, 101, 164};
const Rgb kLightBlue{114, 159, 207};
const Rgb kGreen{78, 154, 6};
const Rgb kLightGreen{138, 226, 52};
const Rgb kRed{204, 0, 0};
const Rgb kLightRed{239, 41, 41};
const Rgb kYellow{237, 212, 0};
const Rgb kDarkYellow{196, 160, 0};
const Rgb kGrey{136, 138, 133};
const Rgb kLightGrey{211, 215, 207};
const Rgb kWhite{250, 250, 250};
const Rgb kBrown{143, 89, 2};
const Rgb kLavender{196, 188, 238};
const Rgb kDeepLavender{132, 120, 196};

using Shape = std::function<bool(double, double)>;

// RGBA canvas with 4x4 supersampled coverage and source-over blending.
class Canvas {
  public:
    // Four doubles per pixel, all starting at zero, so a new canvas is fully transparent; colour
    // channels are kept premultiplied by alpha, all in 0..1.
    Canvas(int w, int h) : w_(w), h_(h), px_(w * h * 4, 0.0) {}

    // Coverage becomes partial opacity: a pixel with 8 of its 16 sub-samples inside the shape is
    // blended at opacity * 0.5, which smooths every edge.
    void Fill(const Shape& shape, Rgb c, double opacity = 1.0) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                int hits = Hits(shape, x, y);
                if (hits) {
                    Blend(x, y, c, opacity * hits / 16.0);
                }
            }
        }
    }

    // Per-pixel colour from a function, within a shape (gradients).
    void Shade(const Shape& shape, const std::function<Rgb(double, double)>& colour) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                int hits = Hits(shape, x, y);
                if (hits) {
                    // The colour is sampled once at the pixel centre, not per sub-sample, so only
                    // the coverage is supersampled.
                    Blend(x, y, colour(x + 0.5, y + 0.5), hits / 16.0);
                }
            }
        }
    }

    // Pixel-exact set, for the digit font.
    void Set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) {
            // Full opacity and no supersampling, so each '1' cell of a digit becomes one
            // hard-edged pixel.
            Blend(x, y, c, 1.0);
        }
    }

    // Copies another canvas into this one at (ox, oy).
    void Paste(const Canvas& other, int ox) {
        // Raw premultiplied values are copied, replacing what lies underneath rather than
        // blending; Strip places its frames side by side, so nothing overlaps.
        for (int y = 0; y < other.h_; ++y) {
            for (int x = 0; x < other.w_; ++x) {
                for (int k = 0; k < 4; ++k) {
                    px_[((y * w_) + x + ox) * 4 + k] = other.px_[(y * other.w_ + x) * 4 + k];
                }
            }
        }
    }

    wxImage ToImage() const {
        wxImage image(w_, h_);
        // Without an alpha channel the SetAlpha calls below would have nothing to write to.
        image.InitAlpha();
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const double* p = &px_[(y * w_ + x) * 4];
                double a = p[3];
                auto channel = [a](double v) {
                    // Undoes the premultiplication: a pixel holding 0.5 red at alpha 0.5 comes out
                    // as red 255; a fully transparent pixel is written as black.
                    return static_cast<unsigned char>(a > 0 ? std::lround(v / a * 255.0) : 0);
                };
                image.SetRGB(x, y, channel(p[0]), channel(p[1]), channel(p[2]));
                // Alpha 0.5 rounds to 128, which WriteXpm counts as opaque.
                image.SetAlpha(x, y, static_cast<unsigned char>(std::lround(a * 255.0)));
            }
        }
        return image;
    }

  private:
    // Sub-samples of pixel (x, y) inside the shape, of 4x4.
    static int Hits(const Shape& shape, int x, int y) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
            for (int sx = 0; sx < 4; ++sx) {
                // The sub-samples sit at quarter offsets 0.125, 0.375, 0.625 and 0.875 in each
                // direction.
                if (shape(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) {
                    ++hits;
                }
            }
        }
        return hits;
    }

    // Premultiplied source-over.
    void Blend(int x, int y, Rgb c, double a) {
        double* p = &px_[(y * w_ + x) * 4];
        // Drawing at a = 1 replaces the pixel, and a = 0 leaves it unchanged; in between, the old
        // value is weighted by 1 - a.
        p[0] = c.r / 255.0 * a + p[0] * (1 - a);
        p[1] = c.g / 255.0 * a + p[1] * (1 - a);
        p[2] = c.b / 255.0 * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }

    int w_, h_;
    std::vector<double> px_;
};

// ---- shapes ----------------------------------------------------------------

Shape Rect(double x0, double y0, double x1, double y1) {
    // Half-open bounds: Rect(1, 2, 6, 4) accepts 1 <= x < 6, so adjacent rectangles never both
    // cover a sample point.
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape RoundRect(double x0, double y0, double x1, double y1, double r) {
    return [=](double x, double y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
            return false;
        }
        // The point is clamped onto the rectangle shrunk by r, and the shape keeps points within r
        // of that core; for RoundRect(1, 1, 15, 15, 1.5) the point (1.1, 1.1) clamps to (2.5,
        // 2.5), lies 1.96 + 1.96 = 3.92 > 2.25 away in squared distance, and so falls in the cut
        // corner.
        double cx = std::clamp(x, x0 + r, x1 - r);
        double cy = std::clamp(y, y0 + r, y1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}

Shape Circle(double cx, double cy, double r) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(double cx, double cy, double r0, double r1) {
    return [=](double x, double y) {
        double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        // Squared distances are compared with squared radii, avoiding a square root per sample.
        return d >= r0 * r0 && d <= r1 * r1;
    };
}

Shape Polygon(std::vector<std::pair<double, double>> pts) {
    return [pts](double x, double y) {
        bool inside = false;
        // Even-odd rule: j trails i and starts at the last vertex, so the closing edge is
        // included; each edge crossing a rightward ray from the point toggles inside, and edges
        // with both ends on one side of y are skipped before the division.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                inside = !inside;
            }
        }
        return inside;
    };
}

// A stroke of width w between two points, round caps.
Shape Line(double x0, double y0, double x1, double y1, double w) {
    return [=](double x, double y) {
        double dx = x1 - x0, dy = y1 - y0;
        // t is the point's projection onto the segment, clamped to its ends, so samples beyond an
        // end are measured from that end point, which rounds the caps.
        double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        double px = x0 + t * dx - x, py = y0 + t * dy - y;
        // Compares squared distance with (w / 2) squared, so w is the full stroke width.
        return px * px + py * py <= w * w / 4;
    };
}

Shape Minus(Shape a, Shape b) {
    // Minus and And capture both shapes by value, so the returned shape stays valid after its
    // arguments are gone.
    return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

Shape And(Shape a, Shape b) {
    return [=](double x, double y) { return a(x, y) && b(x, y); };
}

// Outlined fill: the outline colour over the whole shape, the fill inset.
void Outlined(Canvas& c, const Shape& outer, const Shape& inner, Rgb line, Rgb fill) {
    // Order matters: the fill covers the outline except for the band between the two shapes, so
    // inner has to lie within outer.
    c.Fill(outer, line);
    c.Fill(inner, fill);
}

// 3 by 5 digits.
const char* kDigits[] = {"111101101101111", "010110010010111", "111001111100111",
                         "111001111001111"};

void Digit(Canvas& c, int d, int x0, int y0, Rgb colour) {
    for (int i = 0; i < 15; ++i) {
        // Each entry is read row by row, three cells wide: cell i lands at column i % 3 and row i
        // / 3, and d has to index one of the four entries.
        if (kDigits[d][i] == '1') {
            c.Set(x0 + i % 3, y0 + i / 3, colour);
        }
    }
}

// ---- tool icons (16 by 16) -------------------------------------------------

Canvas LoadProject() {
    Canvas c(16, 16);
    // Layers are painted back to front: back panel and tab, the sheet with its grey lines, and
    // finally the slanted front polygon over the sheet's lower part.
    Outlined(c, RoundRect(1, 3, 14, 14, 1), RoundRect(2, 4, 13, 13, 0.5), kBrown, kDarkYellow);
    c.Fill(Rect(1, 2, 6, 4), kBrown);
    Outlined(c, Rect(4, 1, 12, 10), Rect(5, 2, 11, 10), kGrey, kWhite);
    // Lines at y = 3, 5 and 7.
    for (int y = 3; y <= 7; y += 2) {
        c.Fill(Rect(6, y, 10, y + 1), kLightGrey);
    }
    Outlined(c, Polygon({{3, 7}, {15.5, 7}, {13.5, 14.5}, {0.5, 14.5}}),
             Polygon({{3.8, 8}, {14.2, 8}, {12.7, 13.5}, {1.9, 13.5}}), kBrown, kYellow);
    return c;
}

Canvas SaveProject() {
    Canvas c(16, 16);
    Outlined(c, RoundRect(1, 1, 15, 15, 1.5), RoundRect(2, 2, 14, 14, 1), kOutline, kBlue);
    c.Fill(Rect(4, 2, 12, 7), kWhite);
    c.Fill(Rect(5, 3, 11, 4), kLightGrey);
    c.Fill(Rect(5, 5, 11, 6), kLightGrey);
    Outlined(c, Rect(4, 9, 12, 14), Rect(5, 10, 11, 14), kOutline, kLightGrey);
    c.Fill(Rect(6, 10, 8, 13), kOutline);
    return c;
}

Canvas PrintProject() {
    Canvas c(16, 16);
    Outlined(c, Rect(4, 1, 12, 7), Rect(5, 2, 11, 7), kGrey, kWhite);
    Outlined(c, RoundRect(1, 6, 15, 13, 1.5), RoundRect(2, 7, 14, 12, 1), kOutline, kLightGrey);
    c.Fill(Circle(12, 8.5, 0.9), kGreen);
    Outlined(c, Rect(4, 10, 12, 15), Rect(5, 11, 11, 14), kGrey, kWhite);
    c.Fill(Rect(6, 12, 10, 13), kLightGrey);
    return c;
}

Canvas PreviewPrint() {
    Canvas c(16, 16);
    Outlined(c, Rect(1, 1, 11, 15), Rect(2, 2, 10, 14), kGrey, kWhite);
    for (int y = 4; y <= 12; y += 2) {
        c.Fill(Rect(3, y, 9, y + 1), kLightGrey);
    }
    // The handle goes first so the lens rim painted next covers its inner end.
    c.Fill(Line(11.5, 11.5, 14.5, 14.5, 2.6), kOutline);
    c.Fill(Circle(8.5, 8.5, 4.2), kOutline);
    // At 0.85 opacity the sheet's lines still show faintly through the lens.
    c.Fill(Circle(8.5, 8.5, 3.2), kLightBlue, 0.85);
    c.Fill(Circle(7.5, 7.5, 1.0), kWhite, 0.8);
    return c;
}

Canvas ShowPlot(int digit) {
    Canvas c(16, 16);
    // A small wave over the eye.
    c.Fill(
        [](double x, double y) {
            // One full sine period across x = 1..12, starting at y = 3; the band is 1.5 pixels
            // thick.
            double wy = 3.0 - 1.6 * std::sin((x - 1.0) / 11.0 * 2 * M_PI);
            return x >= 1 && x <= 12 && std::fabs(y - wy) <= 0.75;
        },
        kGreen);
    // Two radius-7 circles with centres 7 apart vertically intersect in a pointed band from y = 6
    // to y = 13; the radius-6 pair leaves a one-pixel outline.
    Shape almond = And(Circle(6.5, 13.0, 7.0), Circle(6.5, 6.0, 7.0));
    Shape inner = And(Circle(6.5, 13.0, 6.0), Circle(6.5, 6.0, 6.0));
    Outlined(c, almond, inner, kOutline, kWhite);
    // Clipping to inner keeps the iris inside the white of the eye.
    c.Fill(And(Circle(6.5, 9.5, 2.8), inner), kBlue);
    c.Fill(Circle(6.5, 9.5, 1.2), kOutline);
    c.Fill(Circle(5.5, 8.5, 0.6), kWhite);
    // The digit fills columns 13..15 and rows 11..15, the canvas's bottom-right corner.
    Digit(c, digit, 13, 11, kOutline);
    return c;
}

Canvas Magnifier(Canvas c, double cx, double cy, double r) {
    // The canvas arrives by value and the modified copy is returned; the handle starts at 0.7 r
    // along the diagonal, inside the rim of radius r + 1 drawn over it.
    c.Fill(Line(cx + r * 0.7, cy + r * 0.7, cx + r * 1.6, cy + r * 1.6, 2.4), kOutline);
    c.Fill(Circle(cx, cy, r + 1), kOutline);
    c.Fill(Circle(cx, cy, r), kLightBlue, 0.85);
    c.Fill(Circle(cx - r * 0.35, cy - r * 0.35, r * 0.3), kWhite, 0.8);
    return c;
}

Canvas ZoomFit() {
    Canvas c = Magnifier(Canvas(16, 16), 6, 5, 3.2);
    // Horizontal double arrow.
    c.Fill(Rect(3, 12.5, 13, 13.5), kBlue);
    // The arrowheads reach x = 0.5 and 15.5, almost to the canvas edges.
    c.Fill(Polygon({{0.5, 13}, {4, 10}, {4, 16}}), kBlue);
    c.Fill(Polygon({{15.5, 13}, {12, 10}, {12, 16}}), kBlue);
    return c;
}

Canvas SyncZoom(int green) {
    Canvas c(16, 16);
    for (int i = 0; i < 3; ++i) {
        // Bars start at y = 1.5, 6.5 and 11.5, each 4 tall; only the bar whose index equals green
        // is drawn green, the others red.
        double y = 1.5 + i * 5;
        bool on = i == green;
        Outlined(c, RoundRect(1, y, 15, y + 4, 1), RoundRect(2, y + 1, 14, y + 3, 0.5),
                 on ? kGreen : kRed, on ? kLightGreen : kLightRed);
    }
    return c;
}

Canvas About() {
    Canvas c(16, 16);
    Outlined(c, Circle(8, 8, 7.5), Circle(8, 8, 6.5), kOutline, kBlue);
    // The question sign: an arc, a stem and a dot.
    c.Fill(Minus(And(Ring(8, 6, 1.6, 3.4), [](double x, double y) { return y < 6.5 || x > 8; }),
                 [](double x, double y) { return y > 6 && x < 8.4; }),
           kWhite);
    c.Fill(Rect(7, 8.2, 9, 10.3), kWhite);
    c.Fill(Circle(8, 12.2, 1.2), kWhite);
    return c;
}

Canvas Quit() {
    Canvas c(16, 16);
    Outlined(c, Rect(6, 1, 15, 15), Rect(7, 2, 14, 15), kOutline, kLightGrey);
    Outlined(c, Polygon({{7, 2}, {12, 3.5}, {12, 15}, {7, 15}}),
             Polygon({{8, 3.2}, {11, 4.2}, {11, 14}, {8, 14}}), kBrown, kDarkYellow);
    c.Fill(Circle(10.2, 9, 0.7), kOutline);
    // A shaft and a left-pointing head whose tip is at x = 0.
    c.Fill(Rect(3.5, 7, 9, 10), kRed);
    c.Fill(Polygon({{0, 8.5}, {4.5, 4}, {4.5, 13}}), kRed);
    return c;
}

// ---- transport strips (4 frames of 28 by 28) -------------------------------

Rgb Mix(Rgb a, Rgb b, double t) {
    // Clamping matters because callers pass values beyond 1, such as the 0.25 + d * 1.2 in Sphere.
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
            static_cast<int>(a.b + (b.b - a.b) * t)};
}

Rgb Grey(Rgb c) {
    // Weighted luma in 0..255, squeezed into 110..220; for kGreen, 11492 / 100 = 114, then 110 +
    // 12540 / 255 = 159.
    int v = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
    v = 110 + v * 110 / 255;
    return {v, v, v};
}

Canvas Sphere(bool set, bool grey, const Shape& symbol) {
    Canvas c(28, 28);
    // Every colour drawn in a grey frame goes through Grey.
    auto tone = [grey](Rgb col) { return grey ? Grey(col) : col; };
    c.Fill(Circle(14, 14, 13), tone(kDeepLavender));
    c.Shade(Circle(14, 14, 12), [&](double x, double y) {
        // d is the distance from a highlight at (10, 9) over 16; the mix weight reaches 1 at 10
        // pixels away, where the face shows the base colour unmixed.
        double d = std::hypot(x - 10, y - 9) / 16.0;
        Rgb base = set ? Mix(kLavender, kDeepLavender, 0.35) : kLavender;
        return tone(Mix(kWhite, base, 0.25 + d * 1.2));
    });
    if (set) {
        // A light ring marks the set frames.
        c.Fill(Ring(14, 14, 11.2, 12.6), tone(kWhite), 0.9);
    }
    Rgb symbolColour = set && !grey ? kLightGreen : kGreen;
    c.Fill(symbol, tone(Mix(symbolColour, kOutline, 0.35)));
    // The shape is tested at (x + 0.6, y + 0.6), which moves it up and left, so the darker copy
    // drawn before shows as a shadow along its lower right.
    c.Fill([&](double x, double y) { return symbol(x + 0.6, y + 0.6); }, tone(symbolColour));
    return c;
}

Canvas Strip(const Shape& symbol) {
    // Four 28-pixel frames side by side: plain, set, grey, and set and grey.
    Canvas strip(112, 28);
    strip.Paste(Sphere(false, false, symbol), 0);
    strip.Paste(Sphere(true, false, symbol), 28);
    strip.Paste(Sphere(false, true, symbol), 56);
    strip.Paste(Sphere(true, true, symbol), 84);
    return strip;
}

Shape PlaySymbol() {
    return Polygon({{10.5, 7.5}, {20.5, 14}, {10.5, 20.5}});
}

Shape StopSymbol() {
    return RoundRect(9, 9, 19, 19, 1);
}

Shape BackSymbol() {
    Shape bar = Rect(8.5, 8.5, 11, 19.5);
    Shape arrow = Polygon({{11, 14}, {19.5, 8.5}, {19.5, 19.5}});
    // Union of the two shapes.
    return [=](double x, double y) { return bar(x, y) || arrow(x, y); };
}

Shape LoopSymbol() {
    // A wedge cut from the upper right opens a gap in the ring, and the head polygon sits across
    // that gap.
    Shape arc = Minus(Ring(14, 14, 4, 6.6), Polygon({{14, 14}, {22, 4}, {22, 14}}));
    Shape head = Polygon({{16.5, 5}, {22.5, 10}, {16, 12.5}});
    return [=](double x, double y) { return arc(x, y) || head(x, y); };
}

// ---- program and document icons -------------------------------------------

// A level meter: bars rising from green to red on a dark face.
void MeterFace(Canvas& c, double x0, double y0, double size) {
    // Shapes are designed on a 16-unit grid and scaled by s, so one function serves every size.
    double s = size / 16.0;
    Outlined(c, RoundRect(x0, y0, x0 + size, y0 + size, 2.5 * s),
             RoundRect(x0 + s, y0 + s, x0 + size - s, y0 + size - s, 1.8 * s), kOutline,
             {60, 70, 88});
    // Five bars stand on the line at 14 design units, each its table height tall.
    const double heights[] = {5, 8, 11, 9, 12};
    for (int i = 0; i < 5; ++i) {
        double bx = x0 + (2.5 + i * 2.3) * s;
        double top = y0 + (14 - heights[i]) * s;
        c.Shade(Rect(bx, top, bx + 1.6 * s, y0 + 14 * s), [&](double, double y) {
            // t is the height above the bars' base line as a fraction of 12 units: green below
            // 0.6, yellow to 0.85, light red above; at size 16 the top row of the first bar has
            // its centre at y = 9.5, giving t = 0.375, all green.
            double t = (y0 + 14 * s - y) / (12 * s);
            return t < 0.6 ? Mix(kGreen, kLightGreen, t / 0.6) : (t < 0.85 ? kYellow : kLightRed);
        });
    }
}

Canvas ProgramIcon(int size) {
    Canvas c(size, size);
    MeterFace(c, 0, 0, size);
    return c;
}

Canvas DocumentIcon(int size) {
    Canvas c(size, size);
    double s = size / 16.0;
    Shape sheet =
        Polygon({{2 * s, 0}, {10.5 * s, 0}, {14 * s, 3.5 * s}, {14 * s, 16 * s}, {2 * s, 16 * s}});
    Shape inner =
        Polygon({{3 * s, s}, {10 * s, s}, {13 * s, 4 * s}, {13 * s, 15 * s}, {3 * s, 15 * s}});
    Outlined(c, sheet, inner, kGrey, kWhite);
    c.Fill(Polygon({{10 * s, 0}, {14 * s, 4 * s}, {10 * s, 4 * s}}), kLightGrey);
    // A meter at half size in the sheet's lower part, spanning 4..12 units across and 6..14 down.
    MeterFace(c, 4 * s, 6 * s, 8 * s);
    return c;
}

// The about box's logo and its small image: the level meter with a
// loudness curve across it.
Canvas AboutImage(int size) {
    Canvas c(size, size);
    MeterFace(c, 0, 0, size);
    double s = size / 16.0;
    c.Fill(
        [s](double x, double y) {
            // u maps the pixel back to the 16-unit grid; the curve spans u = 1.5 to 14.5, 0.8 of a
            // sine period, and is one unit thick.
            double u = x / s;
            if (u < 1.5 || u > 14.5) {
                return false;
            }
            double curve = 6.5 - 2.5 * std::sin((u - 1.5) / 13.0 * 1.6 * M_PI);
            return std::fabs(y / s - curve) <= 0.5;
        },
        kLightBlue);
    return c;
}

// ---- output ----------------------------------------------------------------

bool WritePng(const Canvas& c, const std::string& path) {
    wxImage image = c.ToImage();
    // PNG output relies on the handler that main registers before any image is written.
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// XPM with two characters per pixel; pixels under half opacity are None.
bool WriteXpm(const Canvas& c, const std::string& path, const std::string& name) {
    wxImage image = c.ToImage();
    int w = image.GetWidth(), h = image.GetHeight();
    // With 64 symbols and two per pixel, a colour's code is chars[n / 64] followed by chars[n %
    // 64].
    const std::string chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
    std::map<unsigned long, std::string> codes;
    std::vector<unsigned long> order;
    std::vector<std::string> rows(h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels under half opacity share one key just above the 24-bit RGB range, so it can
            // never match a real colour.
            unsigned long key = image.GetAlpha(x, y) < 128
                                    ? 0x1000000UL
                                    : (static_cast<unsigned long>(image.GetRed(x, y)) << 16) |
                                          (image.GetGreen(x, y) << 8) | image.GetBlue(x, y);
            if (!codes.count(key)) {
                // Codes are handed out in first-seen order, and order keeps that order for the
                // colour table.
                std::size_t n = codes.size();
                codes[key] = std::string{chars[n / chars.size()], chars[n % chars.size()]};
                order.push_back(key);
            }
            rows[y] += codes[key];
        }
    }
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        return false;
    }
    // XPM header: width, height, number of colours, characters per pixel.
    std::fprintf(f, "/* XPM */\nstatic const char* const %s[] = {\n\"%d %d %zu 2\",\n",
                 name.c_str(), w, h, codes.size());
    for (unsigned long key : order) {
        if (key == 0x1000000UL) {
            std::fprintf(f, "\"%s c None\",\n", codes[key].c_str());
        } else {
            // Prints the 24-bit key as a six-digit hex colour.
            std::fprintf(f, "\"%s c #%06lX\",\n", codes[key].c_str(), key);
        }
    }
    for (int y = 0; y < h; ++y) {
        // Rows are separated by commas; the last one closes the array.
        std::fprintf(f, "\"%s\"%s\n", rows[y].c_str(), y + 1 < h ? "," : "};");
    }
    // A failed close counts as a failed write.
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 for wrong usage, 1 if any image fails to write, 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <res folder>\n", argv[0]);
        return 2;
    }
    // wxWidgets has to be initialised before any wxImage is used.
    wxInitializer init;
    wxImage::AddHandler(new wxPNGHandler);
    std::string dir = std::string(argv[1]) + "/";
    struct Item {
        const char* name;
        Canvas canvas;
    };
    // Every canvas is drawn here, before any file is written.
    std::vector<Item> items = {
        {"tool_load_project", LoadProject()},
        {"tool_save_project", SaveProject()},
        {"tool_print_project", PrintProject()},
        {"tool_preview_print", PreviewPrint()},
        {"tool_show_plot1", ShowPlot(1)},
        {"tool_show_plot2", ShowPlot(2)},
        {"tool_show_plot3", ShowPlot(3)},
        {"tool_zoom_fit", ZoomFit()},
        {"tool_sync_zoom1", SyncZoom(0)},
        {"tool_sync_zoom2", SyncZoom(1)},
        {"tool_sync_zoom3", SyncZoom(2)},
        {"tool_about", About()},
        {"tool_quit", Quit()},
        {"transport_play", Strip(PlaySymbol())},
        {"transport_stop", Strip(StopSymbol())},
        {"transport_back", Strip(BackSymbol())},
        {"transport_loop", Strip(LoopSymbol())},
        {"icon_program_16", ProgramIcon(16)},
        {"icon_program_32", ProgramIcon(32)},
        {"icon_document_16", DocumentIcon(16)},
        {"icon_document_32", DocumentIcon(32)},
        {"about_logo", AboutImage(96)},
        {"about_icon", AboutImage(32)},
    };
    bool ok = true;
    for (const Item& item : items) {
        // The write is evaluated before ok, so a failed file doesn't skip the ones after it.
        ok = WritePng(item.canvas, dir + item.name + ".png") && ok;
    }
    // The window icon is the 16-pixel program icon again, written as XPM.
    ok = WriteXpm(ProgramIcon(16), dir + "kiv.xpm", "kiv_xpm") && ok;
    return ok ? 0 : 1;
}
