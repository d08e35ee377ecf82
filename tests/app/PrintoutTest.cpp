// The printed report of the real main window: the printout drawn into SVG
// files and bitmaps of known page size for its layout, the print tool into a
// PDF file through the platform's print dialog, and the preview frame.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/print.h>
#include <wx/regex.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

#include "AppTestSupport.h"
#include "DisplayFixture.h"
#include "FileChooser.h"
#include "GuiTest.h"
#include "ModalCapture.h"
#include "MyPlotFrame.h"
#include "PlotPrintout.h"
#include "PrintToFile.h"
#include "PrintedPage.h"
#include "TempFolder.h"

namespace {

// A landscape A4 page of 600 dpi, the report's own units.
const int kPageW = 7016;
const int kPageH = 4961;
const int kMargin = 100;
const wxColour kBlack(0, 0, 0);
const wxColour kGrey128(128, 128, 128);
const wxColour kGrey64(64, 64, 64);

// Text extents as the SVG pages measure them.
wxSize Extent(const wxFont& font, const wxString& text, int* descent = nullptr) {
    const wxString path = wxFileName::CreateTempFileName("kivext");
    wxSize size;
    {
        wxSVGFileDC dc(path, 10, 10);
        dc.SetFont(font);
        wxCoord w, h, d;
        dc.GetTextExtent(text, &w, &h, &d);
        size = wxSize(w, h);
        if (descent) {
            *descent = d;
        }
    }
    wxRemoveFile(path);
    return size;
}

wxFont TextFont(wxFontWeight weight = wxFONTWEIGHT_NORMAL) {
    return wxFont(48, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, weight);
}

wxFont LabelFont() {
    return wxFont(38, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

int LineHeight(const wxFont& font, const wxString& text) {
    int descent = 0;
    return Extent(font, text, &descent).y + descent;
}

bool Inside(const wxRect& box, const wxPoint& p) {
    return p.x >= box.x && p.x <= box.x + box.width && p.y >= box.y && p.y <= box.y + box.height;
}

std::vector<SvgShape> Of(const std::vector<SvgShape>& shapes, SvgShape::Kind kind) {
    std::vector<SvgShape> found;
    std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(found),
                 [kind](const SvgShape& s) { return s.kind == kind; });
    return found;
}

// The three frames: black rectangles at the left margin.
std::vector<wxRect> Frames(const std::vector<SvgShape>& shapes) {
    std::vector<wxRect> frames;
    for (const SvgShape& s : Of(shapes, SvgShape::kRect)) {
        if (s.stroke == kBlack && s.rect.x == kMargin) {
            frames.push_back(s.rect);
        }
    }
    return frames;
}

// Paths drawn in a curve's colour (not black or grey).
std::vector<SvgShape> ColouredPaths(const std::vector<SvgShape>& shapes, int penWidth = 1) {
    std::vector<SvgShape> found;
    for (const SvgShape& s : Of(shapes, SvgShape::kPath)) {
        const bool grey = s.stroke.Red() == s.stroke.Green() && s.stroke.Green() == s.stroke.Blue();
        if (!grey && s.penWidth == penWidth) {
            found.push_back(s);
        }
    }
    return found;
}

std::vector<wxString> TextsIn(const std::vector<SvgShape>& shapes, const wxRect& area) {
    std::vector<wxString> texts;
    for (const SvgShape& s : Of(shapes, SvgShape::kText)) {
        if (Inside(area, s.rect.GetTopLeft()) && !s.text.empty()) {
            texts.push_back(s.text);
        }
    }
    return texts;
}

const SvgShape* TextNamed(const std::vector<SvgShape>& shapes, const wxString& text) {
    for (const SvgShape& s : shapes) {
        if (s.kind == SvgShape::kText && s.text == text) {
            return &s;
        }
    }
    return nullptr;
}

wxPreviewFrame* FindPreviewFrame() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(window)) {
            if (!frame->IsBeingDeleted()) {
                return frame;
            }
        }
    }
    return nullptr;
}

bool IsColour(const wxImage& image, int x, int y, const wxColour& colour) {
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

// Every channel under 150: what reads as a black line on paper.
bool Dark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 150 && image.GetGreen(x, y) < 150 && image.GetBlue(x, y) < 150;
}

// Whether the pixel shows a curve colour of full and empty channels: the
// full ones strong, the empty ones weak (not the grey of a grid line).
bool Shows(const wxImage& image, int x, int y, const wxColour& colour) {
    const int got[] = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    const int want[] = {colour.Red(), colour.Green(), colour.Blue()};
    for (int c = 0; c < 3; ++c) {
        if (want[c] == 255 ? got[c] < 150 : got[c] > 100) {
            return false;
        }
    }
    return true;
}

// The pixels of a line that fail the test, along a row (or a column) from
// one position to another: of the rows next to where the line's centre
// falls, the one it covers best.
template <typename Test>
int Misses(double at, int from, int to, bool row, Test test) {
    int fewest = std::numeric_limits<int>::max();
    for (int line = static_cast<int>(at) - 1; line <= static_cast<int>(at) + 1; ++line) {
        int misses = 0;
        for (int along = from; along <= to; ++along) {
            misses += !(row ? test(along, line) : test(line, along));
        }
        fewest = std::min(fewest, misses);
    }
    return fewest;
}

// The first and last column of the area holding a pixel darker than grey
// 128; -1 for both when there is none.
std::pair<int, int> InkColumns(const wxImage& image, const wxRect& area) {
    std::pair<int, int> ink(-1, -1);
    for (int x = area.x; x < area.x + area.width; ++x) {
        for (int y = area.y; y < area.y + area.height; ++y) {
            if (image.GetRed(x, y) < 128) {
                ink.first = ink.first < 0 ? x : ink.first;
                ink.second = x;
                break;
            }
        }
    }
    return ink;
}

// A memory device's measure of the label font, as a page at one pixel per
// unit measures it.
wxSize BitmapExtent(const wxString& text) {
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(LabelFont());
    return dc.GetTextExtent(text);
}

// The width of the text's glyphs as a memory device draws it alone.
int InkWidth(const wxString& text) {
    const wxSize size = BitmapExtent(text);
    wxBitmap bitmap(size.x + 40, size.y + 40, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(LabelFont());
        dc.DrawText(text, 20, 20);
    }
    const wxImage image = bitmap.ConvertToImage();
    const std::pair<int, int> ink = InkColumns(image, wxRect(0, 0, size.x + 40, size.y + 40));
    return ink.second - ink.first + 1;
}

// The y labels a box shows: every tenth dB of the level panes' scale, every
// label of the third pane.
std::vector<std::pair<float, wxString>> ShownYLabels(int box, int db) {
    std::vector<std::pair<float, wxString>> labels;
    if (box < 2) {
        for (int v = 0; v <= db; v += 10) {
            labels.emplace_back(-v, wxString::Format("%2.1f", static_cast<float>(-v)));
        }
    } else {
        for (int i = 0; i <= 8; ++i) {
            labels.emplace_back(-1 + i * 0.25f, wxString::Format("%1.2f", -1 + i * 0.25f));
        }
    }
    return labels;
}

// The first columns of the runs of neighbouring device columns down which a
// grey line runs through the whole area (the y axis line and the time grid
// lines); a flat curve crosses such a column in a few rows only.
std::vector<int> GreyColumns(const PrinterPage& sheet, const wxRect& area) {
    const wxImage& image = sheet.image;
    const int top = static_cast<int>(std::ceil(sheet.Y(area.y))) + 1;
    const int bottom = static_cast<int>(sheet.Y(area.y + area.height - 1)) - 1;
    const int right = std::min(static_cast<int>(sheet.X(area.GetRight())), image.GetWidth() - 1);
    std::vector<int> columns;
    bool inRun = false;
    for (int x = std::max(0, static_cast<int>(sheet.X(area.x)) - 2); x <= right; ++x) {
        int grey = 0;
        for (int y = top; y <= bottom; ++y) {
            const int red = image.GetRed(x, y);
            grey += red < 200 && red == image.GetGreen(x, y) && red == image.GetBlue(x, y);
        }
        const bool line = grey * 10 >= (bottom - top + 1) * 9;
        if (line && !inRun) {
            columns.push_back(x);
        }
        inRun = line;
    }
    return columns;
}

}  // namespace

class PrintoutTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        printout = std::make_unique<PlotPrintout>(page, "Korvant project");
    }

    // Ten seconds of stereo: a tone left, noise right, silent from 3 to 4 s.
    std::string ReportFile() {
        std::vector<float> left = AudioFixture::Sine(440, kRate, 10 * kRate, 0.5);
        std::vector<float> right = AudioFixture::Noise(10 * kRate, 3, 0.3);
        std::fill(left.begin() + 3 * kRate, left.begin() + 4 * kRate, 0.0f);
        std::fill(right.begin() + 3 * kRate, right.begin() + 4 * kRate, 0.0f);
        return files.Write("report.wav", AudioFixture::Interleave(left, right), 2, kRate);
    }

    void ShowStereo() {
        ASSERT_EQ(Show(ReportFile()), 0);
        page->audioPath = wxString::FromUTF8(files.Path("report.wav"));
        page->projectName = "Unnamed.kiv";
    }

    std::vector<SvgShape> Svg(int width = kPageW, int height = kPageH) {
        return RenderSvg(*printout, width, height);
    }

    // A curve of the test's own values in a pane of the empty window, with
    // x range 0 to the first curve's last point; the values outlive the window.
    Curve* Inject(MyPlotFrame* pane, std::vector<float> values, const wxColour& colour = *wxRED) {
        injected.push_back(std::move(values));
        std::vector<float>& kept = injected.back();
        if (pane->curves.IsEmpty()) {
            pane->SetAxisRangeInt(0, 0, static_cast<int>(kept.size()) - 1, false);
        }
        return pane->AddCurve(static_cast<int>(kept.size()), kept.data(), "Injected", colour);
    }

    void Tool(int id) {
        Command(wxEVT_TOOL, id);
        PumpFor(20);
    }

    // The level panes' range and labels, as the scale choice sets them.
    void SetScale(int db) {
        page->scaleRangeDb = db;
        page->SetYAxisLabels();
        for (MyPlotFrame* pane : {page->plot1, page->plot2}) {
            pane->SetAxisRangeFloat(1, -db, 0, false);
        }
    }

    std::unique_ptr<PlotPrintout> printout;
    std::deque<std::vector<float>> injected;
};

// ------------------------------------------------------------------ layout

TEST_F(PrintoutTest, PagePlusItsBorderFitsEveryDeviceCentred) {
    struct Case {
        int pageW, pageH, ppi, dcW, dcH;
    };
    // Printers of 300 and 1200 dpi, a preview bitmap, devices limited by
    // their width and by their height.
    const Case cases[] = {{3508, 2480, 300, 3508, 2480},
                          {14031, 9921, 1200, 14031, 9921},
                          {14031, 9921, 1200, 393, 278},
                          {7016, 4961, 600, 1000, 1000},
                          {7016, 4961, 0, 3000, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageW << "x" << c.pageH << " at " << c.ppi << " into "
                                        << c.dcW << "x" << c.dcH);
        PlotPrintout report(page, "Korvant project");
        wxBitmap bitmap(c.dcW, c.dcH, 24);
        wxMemoryDC dc(bitmap);
        report.SetDC(&dc);
        report.SetPageSizePixels(c.pageW, c.pageH);
        report.SetPPIPrinter(c.ppi, c.ppi);
        ASSERT_TRUE(report.OnPrintPage(1));
        // The page counts 600 units per inch whatever the resolution.
        const int unitsW = c.ppi ? static_cast<int>(std::lround(c.pageW * 600.0 / c.ppi)) : c.pageW;
        const int unitsH = c.ppi ? static_cast<int>(std::lround(c.pageH * 600.0 / c.ppi)) : c.pageH;
        EXPECT_EQ(report.pageWidth, unitsW);
        EXPECT_EQ(report.pageHeight, unitsH);
        const int left = dc.LogicalToDeviceX(-50);
        const int right = c.dcW - dc.LogicalToDeviceX(unitsW + 50);
        const int top = dc.LogicalToDeviceY(-50);
        const int bottom = c.dcH - dc.LogicalToDeviceY(unitsH + 50);
        // Within the pixel that the truncated origin and the rounding take.
        EXPECT_GE(std::min({left, right, top, bottom}), -1);
        EXPECT_LE(std::abs(left - right), 2);
        EXPECT_LE(std::abs(top - bottom), 2);
        EXPECT_LE(std::min(left + right, top + bottom), 2) << "fills one direction";
        report.SetDC(nullptr);
    }
    // Without a device, or with one of no pixels, there is no page.
    PlotPrintout report(page, "Korvant project");
    EXPECT_FALSE(report.OnPrintPage(1));
    wxMemoryDC empty;
    report.SetDC(&empty);
    report.SetPageSizePixels(kPageW, kPageH);
    EXPECT_FALSE(report.OnPrintPage(1));
    report.SetDC(nullptr);
}

TEST_F(PrintoutTest, HeaderNamesProgramProjectAndAudioFileAndEndsAtTheMargin) {
    page->projectName = "/music/mix.kiv";
    page->audioPath = "/music/mix.wav";
    const std::vector<SvgShape> shapes = Svg();
    const wxFont bold = TextFont(wxFONTWEIGHT_BOLD);
    const wxFont normal = TextFont();
    const SvgShape* name = TextNamed(shapes, "Korvant");
    const SvgShape* version = TextNamed(shapes, "v1.3 Build 197 ");
    const SvgShape* project =
        TextNamed(shapes, "Project: /music/mix.kiv,  Audio file: /music/mix.wav");
    ASSERT_TRUE(name && version && project);
    EXPECT_TRUE(name->bold);
    EXPECT_FALSE(version->bold);
    EXPECT_EQ(name->rect.x, kMargin);
    EXPECT_EQ(version->rect.x, kMargin + Extent(bold, "Korvant  ").x);
    EXPECT_EQ(project->rect.x, version->rect.x + Extent(normal, "v1.3 Build 197    ").x);
    const SvgShape* date = nullptr;
    wxRegEx stamp("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$");
    for (const SvgShape& s : shapes) {
        if (s.kind == SvgShape::kText && stamp.Matches(s.text)) {
            date = &s;
        }
    }
    ASSERT_TRUE(date);
    EXPECT_EQ(date->rect.x + date->rect.width, kPageW - kMargin);
    // One line: the baselines differ by the rounding of the bold font only.
    for (const SvgShape* s : {name, version, project, date}) {
        EXPECT_NEAR(s->rect.y, name->rect.y, 1) << s->text;
    }
}

TEST_F(PrintoutTest, LongPathsInTheHeaderStopShortOfTheDate) {
    page->projectName = "/" + wxString('W', 150) + ".kiv";
    page->audioPath = "/" + wxString('W', 150) + ".wav";
    const int width = 3000;
    const wxImage image = RenderBitmap(*printout, width, 1000);
    // The header's band on the bitmap, whose page starts at (50, 50).
    const int top = 50 + kMargin;
    const int bottom = top + LineHeight(TextFont(), "-144");
    const auto darkColumn = [&](int x) {
        for (int y = top; y < bottom; ++y) {
            if (image.GetRed(x, y) < 128) {
                return true;
            }
        }
        return false;
    };
    int lastDark = -1;
    for (int x = 0; x < image.GetWidth(); ++x) {
        lastDark = darkColumn(x) ? x : lastDark;
    }
    // The date ends the line at the margin (less its last glyph's bearing).
    EXPECT_LE(lastDark, 50 + width - kMargin);
    EXPECT_GE(lastDark, 50 + width - kMargin - 12);
    // Right of the page's middle, the widest blank lies before the date: the
    // three spaces left of it (the one inside the date is narrower).
    int widest = 0;
    int run = 0;
    for (int x = 50 + width / 2; x <= lastDark; ++x) {
        run = darkColumn(x) ? 0 : run + 1;
        widest = std::max(widest, run);
    }
    EXPECT_GE(widest, Extent(TextFont(), "   ").x * 2 / 3);
}

TEST_F(PrintoutTest, LongPathsInTheHeaderKeepTheirFileNames) {
    const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
    wxString folders = "/home/engineer";
    for (int i = 0; i < 40; ++i) {
        folders += wxString::Format("/session %02d", i);
    }
    const wxString wide = "/music/" + wxString('W', 200) + ".wav";
    struct Case {
        wxString project, audio;
        bool projectWhole, audioNameWhole;
    };
    const Case cases[] = {{"Unnamed.kiv", folders + "/final mix.wav", true, true},
                          {folders + "/mix.kiv", folders + "/final mix.wav", false, true},
                          {"/music/mix.kiv", wide, true, false}};
    const wxFont font = TextFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.audio.Right(40));
        page->projectName = c.project;
        page->audioPath = c.audio;
        const std::vector<SvgShape> shapes = Svg();
        const SvgShape* header = nullptr;
        const SvgShape* date = nullptr;
        wxRegEx stamp("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$");
        for (const SvgShape& s : shapes) {
            if (s.kind == SvgShape::kText) {
                header = s.text.StartsWith("Project: ") ? &s : header;
                date = stamp.Matches(s.text) ? &s : date;
            }
        }
        ASSERT_TRUE(header && date);
        // The line ends three spaces short of the date.
        EXPECT_LE(header->rect.x + Extent(font, header->text).x,
                  date->rect.x - Extent(font, "   ").x);
        wxString audio;
        ASSERT_TRUE(header->text.StartsWith("Project: ", &audio));
        const wxString project = audio.BeforeFirst(',');
        ASSERT_TRUE(audio.AfterFirst(',').StartsWith("  Audio file: ", &audio));
        // A shortened path keeps its end from a folder on, after an
        // ellipsis; the name of a file too wide alone keeps its start.
        const auto checkShort = [&](const wxString& shown, const wxString& path, bool nameWhole) {
            SCOPED_TRACE(shown);
            ASSERT_TRUE(shown.StartsWith(ellipsis + "/"));
            const wxString name = path.AfterLast('/');
            if (nameWhole) {
                const wxString tail = shown.Mid(1);
                EXPECT_TRUE(path.EndsWith(tail));
                EXPECT_TRUE(tail.EndsWith("/" + name));
                EXPECT_NE(tail, "/" + name) << "folders kept where they fit";
            } else {
                EXPECT_TRUE(shown.EndsWith(ellipsis));
                EXPECT_TRUE(name.StartsWith(shown.Mid(2, shown.length() - 3)));
                EXPECT_GT(shown.length(), 20u);
            }
        };
        if (c.projectWhole) {
            EXPECT_EQ(project, c.project);
        } else {
            checkShort(project, c.project, true);
        }
        checkShort(audio, c.audio, c.audioNameWhole);
    }
}

TEST_F(PrintoutTest, TablePairsTheGridRowsAndTheBoxesFollowIt) {
    struct Case {
        int rows, linesDown;
    };
    for (const Case c : {Case{8, 6}, Case{14, 8}}) {
        SCOPED_TRACE(c.rows);
        wxGrid* grid = page->grid;
        grid->AppendRows(c.rows - grid->GetNumberRows());
        for (int row = 0; row < c.rows; ++row) {
            grid->SetRowLabelValue(row, wxString::Format("Row %d:", row));
            // Row 2 stays empty: its label prints alone.
            grid->SetCellValue(row, 0, row == 2 ? wxString() : wxString::Format("text %d", row));
        }
        const std::vector<SvgShape> shapes = Svg();
        const int line = LineHeight(TextFont(), "-144");
        const int top = kMargin + static_cast<int>(1.5 * line) + c.linesDown * line;
        const int third = (kPageH - top) / 3;
        const std::vector<wxRect> frames = Frames(shapes);
        ASSERT_EQ(frames.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(frames[k],
                      wxRect(kMargin, top + k * (third - 1), kPageW - 2 * kMargin, third - line))
                << k;
        }
        // Rows 0 to 5 at the left, the others from the middle, each text beside
        // the widest label of its side.
        const int widestLeft = Extent(TextFont(wxFONTWEIGHT_BOLD), "Row 0:").x;
        const SvgShape* row0 = TextNamed(shapes, "Row 0:");
        ASSERT_TRUE(row0);
        for (int row = 0; row < c.rows; ++row) {
            const SvgShape* label = TextNamed(shapes, wxString::Format("Row %d:", row));
            ASSERT_TRUE(label) << row;
            EXPECT_TRUE(label->bold);
            EXPECT_EQ(label->rect.x, row < 6 ? kMargin : kPageW / 2) << row;
            EXPECT_EQ(label->rect.y, row0->rect.y + (row < 6 ? row : row - 6) * line) << row;
            const SvgShape* text = TextNamed(shapes, wxString::Format("text %d", row));
            if (row == 2) {
                EXPECT_FALSE(text);
                continue;
            }
            ASSERT_TRUE(text) << row;
            // Its baseline: the bold label's differs by the font's rounding.
            EXPECT_NEAR(text->rect.y, label->rect.y, 1) << row;
            if (row < 6) {
                EXPECT_EQ(text->rect.x, kMargin + widestLeft + 100);
            }
        }
        printout = std::make_unique<PlotPrintout>(page, "Korvant project");
    }
}

TEST_F(PrintoutTest, ValuesMapIntoThePlotAreas) {
    ShowStereo();
    Svg();
    const int line = printout->lineHeight;
    EXPECT_EQ(line, LineHeight(LabelFont(), "-1.0"));
    MyPlotFrame* panes[] = {page->plot1, page->plot2, page->plot3};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const wxRect& box = printout->plotBox[k];
        const AxisData& y = panes[k]->yModel;
        const AxisData& x = panes[k]->xModel;
        bool ok = false;
        // The top of the range half a line below the area's top, the bottom
        // half a line above its end.
        EXPECT_EQ(printout->ValueToYByPane(k, y.maxF, ok), box.y + line / 2);
        EXPECT_TRUE(ok);
        EXPECT_EQ(printout->ValueToYByPane(k, y.minF, ok), box.y + box.height - line + line / 2);
        EXPECT_TRUE(ok);
        for (float outside :
             {float(y.maxF) + 0.01f, float(y.minF) - 0.01f, std::numeric_limits<float>::quiet_NaN(),
              -std::numeric_limits<float>::infinity()}) {
            EXPECT_EQ(printout->ValueToYByPane(k, outside, ok), -1) << outside;
            EXPECT_FALSE(ok);
        }
        EXPECT_EQ(printout->ValueToXByPane(k, 0, ok), box.x + 1 + line / 2);
        EXPECT_TRUE(ok);
        EXPECT_EQ(printout->ValueToXByPane(k, x.maxI, ok), box.x + box.width - line + line / 2);
        EXPECT_TRUE(ok);
        for (int outside : {-1, x.maxI + 1}) {
            EXPECT_EQ(printout->ValueToXByPane(k, outside, ok), -1);
            EXPECT_FALSE(ok);
        }
    }
    // The x value itself is scaled (the display's ranges start at 0): in a
    // range of 50 to 100, 50 takes the place of 100 in one of 0 to 100, and
    // the values beyond it would lie past the area.
    page->plot1->SetAxisRangeInt(0, 50, 100, false);
    const wxRect& box = printout->plotBox[0];
    bool ok = false;
    EXPECT_EQ(printout->ValueToX1(50, ok), box.x + box.width - line + line / 2);
    EXPECT_TRUE(ok);
    EXPECT_EQ(printout->ValueToX1(100, ok), -1);
    EXPECT_FALSE(ok);
    bool byPane = false;
    EXPECT_EQ(printout->ValueToY1(-12.5f, ok), printout->ValueToYByPane(0, -12.5f, byPane));
    EXPECT_EQ(printout->ValueToY2(-12.5f, ok), printout->ValueToYByPane(1, -12.5f, byPane));
    EXPECT_EQ(printout->ValueToY3(0.5f, ok), printout->ValueToYByPane(2, 0.5f, byPane));
    EXPECT_EQ(printout->ValueToX1(37, ok), printout->ValueToXByPane(0, 37, byPane));
    EXPECT_EQ(printout->ValueToX3(37, ok), printout->ValueToXByPane(2, 37, byPane));
    EXPECT_EQ(printout->ValueToXByPane(3, 0, ok), -1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(printout->ValueToYByPane(-1, 0, ok), -1);
    EXPECT_FALSE(ok);
}

TEST_F(PrintoutTest, LevelPanesThinTheirYAxisAndPane3ShowsAll) {
    ShowStereo();  // 64 dB: ticks and labels from 0 to -64 every dB
    const std::vector<SvgShape> shapes = Svg();
    const std::vector<wxRect> frames = Frames(shapes);
    ASSERT_EQ(frames.size(), 3u);
    const int a = Extent(LabelFont(), "-").x;
    const std::vector<wxString> levels = {"0.0",   "-10.0", "-20.0", "-30.0",
                                          "-40.0", "-50.0", "-60.0"};
    const std::vector<wxString> correlation = {"-1.00", "-0.75", "-0.50", "-0.25", "0.00",
                                               "0.25",  "0.50",  "0.75",  "1.00"};
    const std::vector<wxString>* labels[] = {&levels, &levels, &correlation};
    const std::size_t ticks[] = {33, 33, 17};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const wxRect& box = printout->plotBox[k];
        const wxRect strip(frames[k].x, frames[k].y, box.x - frames[k].x, box.height);
        EXPECT_EQ(TextsIn(shapes, strip), *labels[k]);
        std::size_t marks = 0;
        for (const SvgShape& s : Of(shapes, SvgShape::kPath)) {
            if (s.stroke == kBlack && s.points.size() == 2 && s.points[0].x == box.x - a &&
                s.points[1].x == box.x && s.points[0].y == s.points[1].y &&
                Inside(box, s.points[1])) {
                ++marks;
            }
        }
        EXPECT_EQ(marks, ticks[k]);
    }
}

TEST_F(PrintoutTest, XLabelsAndTicksAreThinnedToTheBoxWidth) {
    // 1000 blocks with a tick every 5 and a label every 10, labels on to 2000
    // as the display sets them.
    MyPlotFrame* pane = page->plot1;
    pane->SetAxisRangeInt(0, 0, 1000, false);
    for (int k = 0; 5 * k < 1000; ++k) {
        pane->AddTickInt(0, 5 * k);
        pane->AddTickLabelInt(0, 10 * k, wxString::Format("%d", 10 * k));
    }
    const std::vector<SvgShape> shapes = Svg(2400, kPageH);
    const wxRect& box = printout->plotBox[0];
    const int longest = Extent(LabelFont(), pane->xModel.longestLabel).x;
    const int labelStep = longest * 200 / box.width;
    const int tickStep = longest * 200 / box.width;
    ASSERT_GT(labelStep, 1) << "the labels are thinned";
    std::vector<wxString> expected;
    for (int k = 0; 10 * k <= 1000; k += labelStep) {
        const int width = Extent(LabelFont(), wxString::Format("%d", 10 * k)).x;
        bool ok;
        const int x = printout->ValueToXByPane(0, 10 * k, ok);
        if (x - width / 2 + width <= box.x + box.width) {
            expected.push_back(wxString::Format("%d", 10 * k));
        }
    }
    const wxRect strip(box.x - 100, box.y + box.height, box.width + 200, 200);
    EXPECT_EQ(TextsIn(shapes, strip), expected);
    std::size_t marks = 0;
    const int a = Extent(LabelFont(), "-").x;
    for (const SvgShape& s : Of(shapes, SvgShape::kPath)) {
        if (s.stroke == kBlack && s.points.size() == 2 && s.points[0].x == s.points[1].x &&
            s.points[0].y == box.y + box.height - 1 && s.points[1].y == s.points[0].y + a) {
            ++marks;
        }
    }
    EXPECT_EQ(marks, static_cast<std::size_t>((200 + tickStep - 1) / tickStep));
}

TEST_F(PrintoutTest, LegendNamesTheShownCurvesAndMarkersFollowThem) {
    ShowStereo();
    page->plot1->ShowCurve("RMS Ch. 1", false);
    const std::vector<SvgShape> shapes = Svg();
    const wxRect& box = printout->plotBox[0];
    const int line = printout->lineHeight;
    const int row = box.y + box.height - 1 + static_cast<int>(1.3 * line);
    const wxSize w = Extent(LabelFont(), "W");
    // The hidden curve takes no room: the next entry stands in its place.
    struct Entry {
        const char* name;
        wxColour colour;
    };
    const Entry entries[] = {{"Peak Ch. 1", wxColour(255, 0, 0)},
                             {"Peak Ch. 2", wxColour(0, 0, 255)},
                             {"RMS Ch. 2", wxColour(255, 255, 0)}};
    int offset = 0;
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        const SvgShape* text = TextNamed(shapes, wxString("-") + entry.name);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->rect.x, box.x + offset + w.x);
        bool swatch = false;
        for (const SvgShape& s : Of(shapes, SvgShape::kRect)) {
            swatch |= s.stroke == entry.colour && s.rect == wxRect(box.x + offset, row, w.x, w.y);
        }
        EXPECT_TRUE(swatch);
        offset += w.x + Extent(LabelFont(), wxString(entry.name) + "-   ").x;
    }
    EXPECT_FALSE(TextNamed(shapes, "-RMS Ch. 1"));
    // The pane's title closes the legend row at the right.
    const SvgShape* title = TextNamed(shapes, page->plot1->title);
    ASSERT_TRUE(title);
    const wxSize size = Extent(LabelFont(), page->plot1->title);
    EXPECT_EQ(title->rect.x, box.x + box.width - size.x - size.y - 1);
    // One marker per shown curve, three units wide in its colour, across box 1.
    std::vector<wxColour> markers;
    for (const SvgShape& s : ColouredPaths(shapes, 3)) {
        ASSERT_EQ(s.points.size(), 2u);
        EXPECT_EQ(s.points[0].y, box.y + 1);
        EXPECT_EQ(s.points[1].y, box.y + box.height - 1);
        EXPECT_TRUE(Inside(box, s.points[0]));
        markers.push_back(s.stroke);
    }
    EXPECT_EQ(markers, (std::vector<wxColour>{wxColour(255, 0, 0), wxColour(0, 0, 255),
                                              wxColour(255, 255, 0)}));
}

// ------------------------------------------------------------------ faults

TEST_F(PrintoutTest, SilentAndOutOfRangeValuesStayInsideTheArea) {
    // NaN (a silent stereo block), minus infinity (a silent loudness window)
    // and values beyond both ends of the range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Inject(page->plot1, {-32, 5, 5, -200, -inf, nan, nan, inf, -32, -32});
    const std::vector<SvgShape> shapes = Svg();
    const std::vector<SvgShape> paths = ColouredPaths(shapes);
    ASSERT_EQ(paths.size(), 1u);
    const wxRect& box = printout->plotBox[0];
    bool ok;
    const int top = printout->ValueToY1(0, ok);
    const int bottom = printout->ValueToY1(-64, ok);
    std::vector<int> rows;
    for (const wxPoint& p : paths[0].points) {
        EXPECT_TRUE(Inside(box, p)) << p.x << "," << p.y;
        rows.push_back(p.y);
    }
    // The NaN points are left out, the others flat along the top and bottom.
    const int middle = printout->ValueToY1(-32, ok);
    EXPECT_EQ(rows, (std::vector<int>{middle, top, top, bottom, bottom, top, middle, middle}));
}

TEST_F(PrintoutTest, EmptyWindowPrintsFramesAndAxesOnly) {
    ASSERT_TRUE(page->plot1->curves.IsEmpty());
    std::vector<SvgShape> shapes = Svg();
    EXPECT_EQ(Frames(shapes).size(), 3u);
    EXPECT_TRUE(ColouredPaths(shapes).empty());
    EXPECT_TRUE(ColouredPaths(shapes, 3).empty());
    // A grid without rows prints no table.
    page->grid->DeleteRows(0, page->grid->GetNumberRows());
    shapes = Svg();
    EXPECT_EQ(Frames(shapes).size(), 3u);
    EXPECT_FALSE(TextNamed(shapes, "Measurement type:"));
}

TEST_F(PrintoutTest, PaneWithAllCurvesHiddenPrintsNoCurveLegendTitleOrMarker) {
    ShowStereo();
    for (Curve* curve : Curves(page->plot1)) {
        curve->visible = false;
    }
    const std::vector<SvgShape> shapes = Svg();
    const std::vector<wxRect> frames = Frames(shapes);
    ASSERT_EQ(frames.size(), 3u);
    for (const SvgShape& s : Of(shapes, SvgShape::kPath)) {
        const bool grey = s.stroke.Red() == s.stroke.Green() && s.stroke.Green() == s.stroke.Blue();
        if (!grey) {
            EXPECT_FALSE(Inside(frames[0], s.points[0])) << "a curve or marker in box 1";
        }
    }
    EXPECT_FALSE(TextNamed(shapes, "-Peak Ch. 1"));
    EXPECT_FALSE(TextNamed(shapes, page->plot1->title));
    // The other panes print as before.
    EXPECT_TRUE(TextNamed(shapes, page->plot2->title));
    EXPECT_TRUE(TextNamed(shapes, "-Stereo weight"));
}

TEST_F(PrintoutTest, CurvesLongerThanTheFirstReadOnlyItsPoints) {
    // The second curve has ten times the points of the first, whose
    // positions all curves of a pane share; the third has half of them and
    // is read no further than its own end.
    Inject(page->plot2, std::vector<float>(10, -20.0f));
    Inject(page->plot2, std::vector<float>(100, -40.0f), *wxBLUE);
    Inject(page->plot2, std::vector<float>(5, -60.0f), *wxGREEN);
    const std::vector<SvgShape> shapes = Svg();
    const std::vector<SvgShape> paths = ColouredPaths(shapes);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[2].points.size(), 5u);
    for (const SvgShape& path : paths) {
        EXPECT_LE(path.points.size(), 10u);
        for (const wxPoint& p : path.points) {
            EXPECT_TRUE(Inside(printout->plotBox[1], p)) << p.x << "," << p.y;
        }
    }
}

TEST_F(PrintoutTest, NothingOfAPaneLeavesItsFrame) {
    // Labels of 144 dB are the widest; the last x label stands at the right
    // edge of the area.
    SetScale(144);
    ShowStereo();
    const std::vector<SvgShape> shapes = Svg();
    const std::vector<wxRect> frames = Frames(shapes);
    ASSERT_EQ(frames.size(), 3u);
    // Everything from the first frame's top down belongs to a pane.
    const int top = frames[0].y;
    const auto inAFrame = [&](const wxPoint& p) {
        return std::any_of(frames.begin(), frames.end(),
                           [&](const wxRect& f) { return Inside(f, p); });
    };
    for (const SvgShape& s : shapes) {
        if (s.kind == SvgShape::kText && s.rect.y > top) {
            EXPECT_TRUE(inAFrame(s.rect.GetTopLeft()) &&
                        inAFrame(wxPoint(s.rect.x + s.rect.width, s.rect.y)))
                << s.text << " at " << s.rect.x << ".." << s.rect.x + s.rect.width;
        }
        if (s.kind == SvgShape::kPath && !s.points.empty() && s.points[0].y >= top) {
            for (const wxPoint& p : s.points) {
                EXPECT_TRUE(inAFrame(p)) << p.x << "," << p.y;
            }
        }
    }
    EXPECT_TRUE(TextNamed(shapes, "-140.0"));
}

TEST_F(PrintoutTest, LinesAreAtLeastOneDevicePixelWideAtPrinterResolutions) {
    // Weight -0.5 and correlation 1: both curves lie on labelled grid lines.
    ASSERT_EQ(Show(StereoFile()), 0);
    const std::vector<Curve*> curves = Curves(page->plot3);
    ASSERT_EQ(curves.size(), 2u);
    for (int dpi : {150, 300}) {
        SCOPED_TRACE(dpi);
        const PrinterPage sheet = RenderPrinterPage(*printout, dpi);
        const wxImage& image = sheet.image;
        const auto dark = [&](int x, int y) { return Dark(image, x, y); };
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            // The frame's edges, along their whole length between the corners.
            const wxRect& f = printout->frames[k];
            const double left = sheet.X(f.x);
            const double right = sheet.X(f.x + f.width - 1);
            const double top = sheet.Y(f.y);
            const double bottom = sheet.Y(f.y + f.height - 1);
            const int x0 = static_cast<int>(left) + 2;
            const int x1 = static_cast<int>(right) - 2;
            const int y0 = static_cast<int>(top) + 2;
            const int y1 = static_cast<int>(bottom) - 2;
            EXPECT_EQ(Misses(top, x0, x1, true, dark), 0) << "top";
            EXPECT_EQ(Misses(bottom, x0, x1, true, dark), 0) << "bottom";
            EXPECT_EQ(Misses(left, y0, y1, false, dark), 0) << "left";
            EXPECT_EQ(Misses(right, y0, y1, false, dark), 0) << "right";
        }
        for (const Curve* curve : curves) {
            SCOPED_TRACE(curve->name);
            bool ok = false;
            const double y = sheet.Y(printout->ValueToY3(curve->values[0], ok));
            ASSERT_TRUE(ok);
            const int x0 = static_cast<int>(sheet.X(printout->ValueToX3(0, ok))) + 2;
            const int last = (curve->count - 1) * curve->Step();
            const int x1 = static_cast<int>(sheet.X(printout->ValueToX3(last, ok))) - 2;
            ASSERT_GT(x1, x0);
            EXPECT_EQ(Misses(y, x0, x1, true,
                             [&](int x, int y) { return Shows(image, x, y, curve->colour); }),
                      0);
        }
    }
}

TEST_F(PrintoutTest, YLabelsSetTheWidthOfTheirStripAndStayWhole) {
    struct Case {
        int db;
        bool wider;  // the level boxes' labels do not fit the layout's strip
    };
    for (const Case c : {Case{64, false}, Case{144, true}, Case{192, true}}) {
        SCOPED_TRACE(c.db);
        SetScale(c.db);
        // The layout's strip and gap, and labels right-aligned before the gap;
        // the widest label sets the strip of all three boxes.
        const std::vector<SvgShape> shapes = Svg();
        int a = Extent(LabelFont(), "-").x;
        const int strip = 2 * Extent(LabelFont(), "-1.0").x;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const wxRect& frame = printout->frames[k];
            const wxRect& box = printout->plotBox[k];
            if (c.wider) {
                EXPECT_GT(box.x - frame.x, strip);
            } else {
                EXPECT_EQ(box.x - frame.x, strip);
            }
            EXPECT_EQ(box.x, printout->plotBox[0].x);
            EXPECT_EQ(box.width, printout->plotBox[0].width);
            EXPECT_EQ(box.GetRight(), frame.GetRight()) << "the area shrinks";
            for (const auto& label : ShownYLabels(k, c.db)) {
                const SvgShape* text = nullptr;
                for (const SvgShape& s : shapes) {
                    const bool inStrip = s.rect.x < box.x && Inside(frame, s.rect.GetTopLeft());
                    text =
                        s.kind == SvgShape::kText && s.text == label.second && inStrip ? &s : text;
                }
                ASSERT_TRUE(text) << label.second;
                EXPECT_EQ(text->rect.x + text->rect.width, box.x - 2 * a) << label.second;
                EXPECT_GE(text->rect.x, frame.x + a) << label.second;
            }
        }
        // On the page: each label's glyphs whole, clear of the frame's line
        // and of the gap before the area (the tick marks stand in its right
        // half).
        const wxImage image = RenderBitmap(*printout, kPageW, kPageH);
        a = BitmapExtent("-").x;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const wxRect frame = printout->frames[k];
            const wxRect box = printout->plotBox[k];
            for (const auto& label : ShownYLabels(k, c.db)) {
                SCOPED_TRACE(label.second);
                bool ok = false;
                const int y = printout->ValueToYByPane(k, label.first, ok) + 50;
                ASSERT_TRUE(ok);
                const int height = BitmapExtent(label.second).y;
                const wxRect band(50 + frame.x + 2, y - height / 2, box.x - a - frame.x - 4,
                                  height);
                const std::pair<int, int> ink = InkColumns(image, band);
                ASSERT_GE(ink.first, 0);
                EXPECT_GE(ink.first, 50 + frame.x + a / 2) << "clear of the frame";
                EXPECT_LT(ink.second, 50 + box.x - 2 * a) << "clear of the gap";
                EXPECT_NEAR(ink.second - ink.first + 1, InkWidth(label.second), 1) << "whole";
            }
        }
    }
}

TEST_F(PrintoutTest, BoxesShareTheirLeftEdgeAndTimeColumnsAtEveryScale) {
    for (const int db : {64, 144, 192}) {
        SCOPED_TRACE(db);
        SetScale(db);
        // Flat curves: nothing but the grid runs down a box once the maxima's
        // markers (on the first block's grid line) are gone.
        ASSERT_EQ(Show(StereoFile()), 0);
        page->plot1->xModel.markers.Clear();
        // The same time labels at the same places under each box.
        const std::vector<SvgShape> shapes = Svg();
        std::vector<std::pair<wxString, int>> labels[3];
        for (int k = 0; k < 3; ++k) {
            const wxRect& box = printout->plotBox[k];
            const wxRect strip(printout->frames[k].x, box.GetBottom(), printout->frames[k].width,
                               printout->lineHeight);
            for (const SvgShape& s : Of(shapes, SvgShape::kText)) {
                if (Inside(strip, s.rect.GetTopLeft())) {
                    labels[k].emplace_back(s.text, s.rect.x);
                }
            }
        }
        ASSERT_GE(labels[0].size(), 2u);
        EXPECT_EQ(labels[1], labels[0]);
        EXPECT_EQ(labels[2], labels[0]);
        // On printer pages the y axis line and every time grid line in the
        // same device column in each box.
        for (const int dpi : {150, 300}) {
            SCOPED_TRACE(dpi);
            const PrinterPage sheet = RenderPrinterPage(*printout, dpi);
            std::vector<int> columns[3];
            for (int k = 0; k < 3; ++k) {
                columns[k] = GreyColumns(sheet, printout->plotBox[k]);
            }
            ASSERT_GE(columns[0].size(), 3u);
            EXPECT_NEAR(columns[0][0], sheet.X(printout->plotBox[0].x), 2) << "the y axis line";
            EXPECT_EQ(columns[1], columns[0]);
            EXPECT_EQ(columns[2], columns[0]);
        }
    }
}

// ------------------------------------------------------------------ tools

TEST_F(PrintoutTest, PrintAndPreviewNeedAnAnalysis) {
    EXPECT_FALSE(Enabled(KivMainPage::ID_PRINT));
    EXPECT_FALSE(Enabled(KivMainPage::ID_PREVIEW));
    {
        ModalCapture capture;
        Tool(KivMainPage::ID_PRINT);
        Tool(KivMainPage::ID_PREVIEW);
        EXPECT_TRUE(capture.Dialogs().empty());
        EXPECT_FALSE(FindPreviewFrame());
    }
    ShowStereo();
    EXPECT_TRUE(Enabled(KivMainPage::ID_PRINT));
    EXPECT_TRUE(Enabled(KivMainPage::ID_PREVIEW));
}

TEST_F(PrintoutTest, CancelledPrintDialogPrintsNothing) {
    ShowStereo();
    TempFolder folder;
    const wxString pdf = folder.Path("cancelled.pdf");
    PrintToFile::Choose(page->printDialogData, pdf);
    ModalCapture capture;
    capture.Answer(wxID_CANCEL);
    Tool(KivMainPage::ID_PRINT);
    ASSERT_EQ(capture.Dialogs().size(), 1u) << "the print dialog and no message";
    EXPECT_EQ(capture.Dialogs()[0].className, "wxGtkPrintDialog");
    EXPECT_FALSE(wxFileExists(pdf));
    const wxPrintData& data = page->printDialogData.GetPrintData();
    EXPECT_EQ(data.GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(data.GetPaperId(), wxPAPER_A4);
}

TEST_F(PrintoutTest, PrintToolPrintsTheReportIntoAPdfPage) {
    ShowStereo();
    TempFolder folder;
    const wxString pdf = folder.Path("report.pdf");
    PrintToFile::Choose(page->printDialogData, pdf);
    ModalCapture capture;
    capture.Answer(wxID_NONE);  // the platform's dialog shows
    PrintToFile::Answer answer;
    Tool(KivMainPage::ID_PRINT);
    ASSERT_TRUE(answer.Printed());
    ASSERT_EQ(capture.Dialogs().size(), 1u);
    const wxImage image = PdfPage(pdf, 100);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(1170, 827)) << "landscape A4";
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // Frames: rows black across most of the page, in pairs of top and bottom.
    std::vector<int> lines;
    for (int y = 0; y < h; ++y) {
        int black = 0;
        for (int x = 0; x < w; ++x) {
            black += IsColour(image, x, y, kBlack);
        }
        if (black > w * 8 / 10 && (lines.empty() || lines.back() != y - 1)) {
            lines.push_back(y);
        }
    }
    ASSERT_EQ(lines.size(), 6u);
    // Their sides: the columns black down most of the first frame.
    int left = w;
    int right = -1;
    for (int x = 0; x < w; ++x) {
        int black = 0;
        for (int y = lines[0]; y <= lines[1]; ++y) {
            black += IsColour(image, x, y, kBlack);
        }
        if (black > (lines[1] - lines[0]) / 2) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_LE(std::abs(left - (w - 1 - right)), 2) << "centred: " << left << " " << right;
    const std::vector<wxRect> boxes = {
        wxRect(left, lines[0], right - left + 1, lines[1] - lines[0] + 1),
        wxRect(left, lines[2], right - left + 1, lines[3] - lines[2] + 1),
        wxRect(left, lines[4], right - left + 1, lines[5] - lines[4] + 1)};
    // Every pixel of a curve colour lies in a box, and each box has its
    // legend: the colours in order along its bottom strip.
    const std::vector<std::vector<wxColour>> legends = {
        {wxColour(255, 0, 0), wxColour(0, 192, 0), wxColour(0, 0, 255), wxColour(255, 255, 0)},
        {wxColour(255, 0, 0), wxColour(0, 0, 255)},
        {wxColour(255, 0, 0), wxColour(0, 0, 255)}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (const wxColour& colour : legends[0]) {
                if (IsColour(image, x, y, colour)) {
                    ASSERT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                                            [&](const wxRect& b) { return b.Contains(x, y); }))
                        << x << "," << y;
                }
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const wxRect& b = boxes[k];
        // The paper shows through the frames.
        int white = 0;
        for (int y = b.y; y < b.y + b.height; ++y) {
            for (int x = b.x; x < b.x + b.width; ++x) {
                white += IsColour(image, x, y, *wxWHITE);
            }
        }
        EXPECT_GT(white, b.width * b.height / 2);
        std::vector<wxColour> seen;
        // The legend row lies in the lowest tenth of the box.
        for (int x = b.x + 1; x < b.x + b.width / 2; ++x) {
            for (int y = b.y + b.height * 9 / 10; y < b.y + b.height - 1; ++y) {
                for (const wxColour& colour : legends[0]) {
                    if (IsColour(image, x, y, colour) && (seen.empty() || seen.back() != colour)) {
                        seen.push_back(colour);
                    }
                }
            }
        }
        EXPECT_EQ(seen, legends[k]);
    }
    // The header line: dark text from the left edge of the boxes to their
    // right edge, the first line of the page.
    const auto dark = [&](int x, int y) { return image.GetRed(x, y) < 128; };
    const auto rowHasDark = [&](int y) {
        for (int x = 0; x < w; ++x) {
            if (dark(x, y)) {
                return true;
            }
        }
        return false;
    };
    int y = 0;
    while (y < lines[0] && !rowHasDark(y)) {
        ++y;
    }
    const int headerTop = y;
    int first = w;
    int last = -1;
    for (; y < lines[0] && rowHasDark(y); ++y) {
        for (int x = 0; x < w; ++x) {
            if (dark(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    // Its top one margin and border below the paper's edge: 150 units of
    // 1/600 inch at the page's scale of 98 %, 25 pixels at 100 dpi, and the
    // glyphs' ascent.
    EXPECT_NEAR(headerTop, 27, 3);
    EXPECT_LT(y - headerTop, 16) << "one line";
    EXPECT_NEAR(first, left, 3);
    EXPECT_NEAR(last, right, 3);
    // The table below it stays between the margins too (within a pixel of
    // glyph rounding).
    for (; y < lines[0]; ++y) {
        for (int x = 0; x < w; ++x) {
            if (dark(x, y)) {
                ASSERT_TRUE(x >= left - 2 && x <= right + 2) << x << "," << y;
            }
        }
    }
}

TEST_F(PrintoutTest, PreviewToolOpensTheReportInAnAppModalFrame) {
    ShowStereo();
    Tool(KivMainPage::ID_PREVIEW);
    wxPreviewFrame* frame = FindPreviewFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTitle(), "Korvant Print Preview");
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetParent(), page);
    EXPECT_EQ(frame->GetSize(), wxSize(800, 600));
    const wxRect display = wxDisplay(frame).GetClientArea();
    EXPECT_NEAR(frame->GetPosition().x, display.x + (display.width - 800) / 2, 1);
    EXPECT_NEAR(frame->GetPosition().y, display.y + (display.height - 600) / 2, 1);
    EXPECT_FALSE(page->IsEnabled()) << "application-modal";
    wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
    EXPECT_EQ(preview->GetZoom(), 35);
    EXPECT_EQ(frame->GetControlBar()->GetZoomControl(), 35);
    ASSERT_TRUE(preview->GetPrintout() && preview->GetPrintoutForPrinting());
    EXPECT_EQ(preview->GetPrintout()->GetTitle(), "Korvant project");
    EXPECT_EQ(preview->GetPrintoutForPrinting()->GetTitle(), "Korvant project");
    // One page.
    EXPECT_EQ(preview->GetMinPage(), 1);
    EXPECT_EQ(preview->GetMaxPage(), 1);
    EXPECT_TRUE(preview->GetPrintout()->HasPage(1));
    EXPECT_FALSE(preview->GetPrintout()->HasPage(2));
    // The canvas shows the page with its three boxes: black frame pixels.
    const wxImage canvas = CaptureWindow(preview->GetCanvas());
    int black = 0;
    for (int y = 0; y < canvas.GetHeight(); ++y) {
        for (int x = 0; x < canvas.GetWidth(); ++x) {
            black += canvas.GetRed(x, y) < 64 && canvas.GetBlue(x, y) < 64;
        }
    }
    EXPECT_GT(black, 500);
    frame->Close();
    EXPECT_TRUE(PumpUntil([] { return FindPreviewFrame() == nullptr; }));
    EXPECT_TRUE(page->IsEnabled());
}

TEST_F(PrintoutTest, LoadedProjectPrintsTheSameCurvesAsItsAnalysis) {
    ShowStereo();
    TempFolder folder;
    const wxString kiv = folder.Path("report.kiv");
    ASSERT_TRUE(page->SaveProject(kiv));
    const std::vector<SvgShape> analysed = ColouredPaths(Svg());
    ASSERT_FALSE(analysed.empty());
    page->Destroy();
    page = OpenMainPage();
    SetFileChooser([&](const FileRequest&) { return kiv; });
    Tool(KivMainPage::ID_LOAD_PROJECT);
    ASSERT_TRUE(page->projectMode);
    EXPECT_TRUE(Enabled(KivMainPage::ID_PRINT));
    EXPECT_TRUE(Enabled(KivMainPage::ID_PREVIEW));
    printout = std::make_unique<PlotPrintout>(page, "Korvant project");
    const std::vector<SvgShape> shapes = Svg();
    const std::vector<SvgShape> loaded = ColouredPaths(shapes);
    ASSERT_EQ(loaded.size(), analysed.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].points, analysed[i].points) << i;
        EXPECT_EQ(loaded[i].stroke, analysed[i].stroke) << i;
    }
    EXPECT_TRUE(TextNamed(shapes, "Project: " + kiv + ",  Audio file: " + page->audioPath));
}
