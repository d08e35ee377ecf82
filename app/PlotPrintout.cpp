#include "PlotPrintout.h"

#include <wx/datetime.h>
#include <wx/dc.h>
#include <wx/grid.h>
#include <wx/math.h>

#include <algorithm>
#include <cmath>

#include "AxisThinning.h"
#include "ColumnReducer.h"
#include "KivMainPage.h"
#include "KorvantVersion.h"
#include "MyPlotFrame.h"
#include "PaperOrigin.h"
#include "PixelMath.h"

namespace {

const int kInfoRows = 6;
const int kPanes = 3;
// The page's units are 1/600 inch whatever the printer's resolution: fonts
// reach every printer as the same number of pixels, so a page counted in the
// printer's own pixels would crowd its text at 300 dpi and shrink it at 1200.
const int kLayoutPpi = 600;
const wxColour kAxisGrey(64, 64, 64);
const wxColour kTickGrey(128, 128, 128);
// The level panes carry a tick per dB and a label per dB: every other tick
// and every tenth label keep them apart.
const int kTickEvery[kPanes] = {2, 2, 1};
const int kLabelEvery[kPanes] = {10, 10, 1};
const wxString kEllipsis = wxString::FromUTF8("\xE2\x80\xA6");

int LineHeightOf(wxDC& dc, const wxString& text) {
    wxCoord width, height, descent;
    dc.GetTextExtent(text, &width, &height, &descent);
    return height + descent;
}

void SetWeight(wxDC& dc, wxFont& font, wxFontWeight weight) {
    font.SetWeight(weight);
    dc.SetFont(font);
}

// The offset of a scaled value from its area's edge: t - 0.5 truncated, then
// one further for the results 0 and -1, the magnitude for the others.
int Offset(double t) {
    const int f = PixelMath::Truncate(t - 0.5);
    return f >= -1 ? f + 1 : -f;
}

// Calls draw with each x entry in turn; after each one that draw took (it
// leaves out those outside the range), the next step - 1 are passed over.
template <typename Draw>
void ForEachX(const TicList& list, int step, Draw draw) {
    int skip = 0;
    for (const TicEntry* entry : list) {
        if (skip > 0) {
            --skip;
            continue;
        }
        if (draw(entry) && step > 1) {
            skip = step - 1;
        }
    }
}

// A frame less the strips for the labels at its left and bottom.
wxRect PlotArea(const wxRect& frame, int left, int bottom) {
    wxRect area(frame.x + left, frame.y, frame.width - left, frame.height - bottom);
    if (area.width < 0) {
        area.x = frame.x + frame.width / 2;
        area.width = 0;
    }
    if (area.height < 0) {
        area.y = frame.y + frame.height / 2;
        area.height = 0;
    }
    return area;
}

// Every how many entries of an x list one is drawn: as many as the longest
// label takes box widths for all of them.
int AxisStep(wxDC& dc, const AxisData& axis, const TicList& list, int width) {
    const long long longest = dc.GetTextExtent(axis.longestLabel).x;
    return static_cast<int>(longest * static_cast<long long>(list.GetCount()) / width);
}

// The largest count in [0, limit] for which fits holds, fits falling from
// true to false as the count grows (it holds for 0); -1 when it never does.
template <typename Fits>
int LargestFitting(int limit, Fits fits) {
    if (!fits(0)) {
        return -1;
    }
    int low = 0;
    int high = limit;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

// The path within the width: its leading folders give way to an ellipsis
// (".../folder/name.wav" with one character for the dots), and only a file
// name too wide on its own is cut at its end: the name tells the reader
// which file it is.
wxString FitPath(wxDC& dc, const wxString& path, int width) {
    const auto fits = [&](const wxString& text) { return dc.GetTextExtent(text).x <= width; };
    if (fits(path)) {
        return path;
    }
    // Where the shown tail may start: after the path's first character, at
    // each separator, the last one first.
    std::vector<size_t> starts;
    for (size_t at = path.rfind(wxFILE_SEP_PATH); at != wxString::npos && at > 0;
         at = path.rfind(wxFILE_SEP_PATH, at - 1)) {
        starts.push_back(at);
    }
    const int tails = LargestFitting(static_cast<int>(starts.size()), [&](int count) {
        return count == 0 || fits(kEllipsis + path.Mid(starts[count - 1]));
    });
    if (tails > 0) {
        return kEllipsis + path.Mid(starts[tails - 1]);
    }
    const wxString folders = starts.empty() ? wxString() : kEllipsis + wxFILE_SEP_PATH;
    const wxString name = starts.empty() ? path : path.Mid(starts[0] + 1);
    const int kept = LargestFitting(static_cast<int>(name.length()), [&](int count) {
        return fits(folders + name.Left(count) + kEllipsis);
    });
    return kept < 0 ? wxString() : folders + name.Left(kept) + kEllipsis;
}

// The two paths of the header within the width they share: one that fits in
// half of it is kept whole and the other takes the rest.
void FitPaths(wxDC& dc, wxString& first, wxString& second, int width) {
    const int firstWidth = dc.GetTextExtent(first).x;
    const int secondWidth = dc.GetTextExtent(second).x;
    if (firstWidth + secondWidth <= width) {
        return;
    }
    const int half = width / 2;
    if (firstWidth <= half) {
        second = FitPath(dc, second, width - firstWidth);
    } else if (secondWidth <= half) {
        first = FitPath(dc, first, width - secondWidth);
    } else {
        first = FitPath(dc, first, half);
        second = FitPath(dc, second, width - half);
    }
}

}  // namespace

PlotPrintout::PlotPrintout(KivMainPage* owner, const wxString& title)
    : wxPrintout(title),
      owner(owner),
      pageWidth(0),
      pageHeight(0),
      lineHeight(0),
      textFont(48, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL),
      labelFont(38, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL),
      marginX(100),
      marginY(100),
      pixelUnits(1) {}

bool PlotPrintout::OnBeginDocument(int startPage, int endPage) {
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

void PlotPrintout::OnEndDocument() {
    wxPrintout::OnEndDocument();
}

// Nothing to prepare: the page is drawn from what the window shows.
void PlotPrintout::OnBeginPrinting() {}
void PlotPrintout::OnEndPrinting() {}
void PlotPrintout::OnPreparePrinting() {}

bool PlotPrintout::HasPage(int page) {
    return page == 1;
}

void PlotPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
    *minPage = *maxPage = *selPageFrom = *selPageTo = 1;
}

MyPlotFrame* PlotPrintout::Pane(int index) const {
    MyPlotFrame* const panes[kPanes] = {owner->plot1, owner->plot2, owner->plot3};
    return panes[index];
}

bool PlotPrintout::OnPrintPage(int) {
    wxDC* dc = GetDC();
    if (!dc) {
        return false;
    }
    MoveOriginToPaperCorner(*dc);
    if (!ScalePage(*dc)) {
        return false;  // a device without pixels
    }
    dc->SetTextForeground(*wxBLACK);
    SetWeight(*dc, textFont, wxFONTWEIGHT_NORMAL);
    lineHeight = LineHeightOf(*dc, "-144");
    LayoutBoxes(PrintResultTable(*dc, PrintHeader(*dc)));
    SetWeight(*dc, labelFont, wxFONTWEIGHT_NORMAL);
    const int labelWidth = dc->GetTextExtent("-1.0").x;
    lineHeight = LineHeightOf(*dc, "-1.0");
    DrawFrames(*dc, labelWidth);
    PrintAxes(*dc);
    PrintCurves(*dc);
    return true;
}

// The page plus 50 units on every side, as large as fits, centred.
bool PlotPrintout::ScalePage(wxDC& dc) {
    int pageW = 0;
    int pageH = 0;
    GetPageSizePixels(&pageW, &pageH);
    int ppiX = 0;
    int ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    if (ppiX > 0 && ppiY > 0) {
        pageW = wxRound(static_cast<double>(pageW) * kLayoutPpi / ppiX);
        pageH = wxRound(static_cast<double>(pageH) * kLayoutPpi / ppiY);
    }
    int w = 0;
    int h = 0;
    dc.GetSize(&w, &h);
    const float scale = std::min(w / (pageW + 100.0f), h / (pageH + 100.0f));
    dc.SetDeviceOrigin(PixelMath::Truncate((w - pageW * scale) / 2),
                       PixelMath::Truncate((h - pageH * scale) / 2));
    pageWidth = pageW;
    pageHeight = pageH;
    if (!(scale > 0 && std::isfinite(scale))) {
        return false;
    }
    dc.SetUserScale(scale, scale);
    pixelUnits = 1 / scale;
    return true;
}

int PlotPrintout::PrintHeader(wxDC& dc) {
    const wxString name = _("Korvant");
    SetWeight(dc, textFont, wxFONTWEIGHT_BOLD);
    dc.DrawText(name, marginX, marginY);
    const int nameWidth = dc.GetTextExtent(name + "  ").x;
    SetWeight(dc, textFont, wxFONTWEIGHT_NORMAL);
    const wxString version = wxString::Format("v%s Build %d ", kKorvantVersion, kKorvantBuild);
    dc.DrawText(version, marginX + nameWidth, marginY);
    const int versionWidth = dc.GetTextExtent(version + "   ").x;
    const wxString printed = wxDateTime::Now().Format("%Y-%m-%d %H:%M:%S");
    const int printedX = pageWidth - marginX - dc.GetTextExtent(printed).x;
    dc.DrawText(printed, printedX, marginY);
    const wxString format = _("Project: %s,  Audio file: %s");
    const int filesX = marginX + nameWidth + versionWidth;
    // The paths end three spaces short of the date instead of running over
    // it and off the page.
    const int room = printedX - dc.GetTextExtent("   ").x - filesX;
    wxString project = owner->projectName;
    wxString audio = owner->audioPath;
    FitPaths(dc, project, audio, room - dc.GetTextExtent(wxString::Format(format, "", "")).x);
    const wxString files = wxString::Format(format, project, audio);
    if (dc.GetTextExtent(files).x <= room) {
        dc.DrawText(files, filesX, marginY);
    } else if (room > 0) {
        // Kerning may make the whole a little wider than its parts.
        wxDCClipper clip(dc, wxRect(filesX, marginY, room, lineHeight));
        dc.DrawText(files, filesX, marginY);
    }
    return marginY + static_cast<int>(1.5 * lineHeight);
}

int PlotPrintout::PrintResultTable(wxDC& dc, int y) {
    const int rows = owner->grid->GetNumberRows();
    PrintRows(dc, 0, std::min(rows, kInfoRows), marginX, y);
    PrintRows(dc, kInfoRows, rows, pageWidth / 2, y);
    return y + std::max(kInfoRows, rows - kInfoRows) * lineHeight;
}

// Rows first to last - 1: labels in bold, then the texts of column 0 beside
// the widest label.
void PlotPrintout::PrintRows(wxDC& dc, int first, int last, int x, int y) {
    wxGrid* grid = owner->grid;
    SetWeight(dc, textFont, wxFONTWEIGHT_BOLD);
    int widest = 0;
    for (int row = first; row < last; ++row) {
        const wxString label = grid->GetRowLabelValue(row);
        dc.DrawText(label, x, y + (row - first) * lineHeight);
        widest = std::max(widest, dc.GetTextExtent(label).x);
    }
    SetWeight(dc, textFont, wxFONTWEIGHT_NORMAL);
    for (int row = first; row < last; ++row) {
        const wxString text = grid->GetNumberCols() > 0 ? grid->GetCellValue(row, 0) : wxString();
        dc.DrawText(text, x + widest + 100, y + (row - first) * lineHeight);
    }
}

// Three boxes one below the other down to the page's end, each one text line
// shorter than its third.
void PlotPrintout::LayoutBoxes(int top) {
    const int third = (pageHeight - top) / 3;
    for (int k = 0; k < kPanes; ++k) {
        frames[k] = wxRect(marginX, top + k * (third - 1), std::max(0, pageWidth - 2 * marginX),
                           std::max(0, third - lineHeight));
        plotBox[k] = frames[k];
    }
}

// A pen the layout gives as width units: at least that many device pixels,
// so that lines stay dark where a unit is a fraction of a pixel (a quarter
// at 150 dpi).
wxPen PlotPrintout::Pen(const wxColour& colour, int width) const {
    const int units = static_cast<int>(std::ceil(width * pixelUnits - 1e-3));
    return wxPen(colour, std::max(width, units), wxPENSTYLE_SOLID);
}

// The strip left of the plot areas, one for all three boxes so that a moment
// of the file stands in the same column of the page in each: the layout's,
// or wider when the widest label drawn in any box ("-190.0" on the 192 dB
// scale) would otherwise not keep its gap before the area and one before
// the frame.
int PlotPrintout::LabelStrip(wxDC& dc, int strip) const {
    int widest = 0;
    for (int k = 0; k < kPanes; ++k) {
        const AxisData& axis = Pane(k)->yModel;
        AxisThinning::ForEachY(axis.labels, axis, kLabelEvery[k], [&](const TicEntry* entry) {
            widest = std::max(widest, dc.GetTextExtent(entry->label).x);
        });
    }
    return std::max(strip, widest + 3 * dc.GetTextExtent("-").x);
}

void PlotPrintout::DrawFrames(wxDC& dc, int labelWidth) {
    dc.SetPen(Pen(*wxBLACK));
    // Outlines only: a printer's device may start with a black brush.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const int strip = LabelStrip(dc, 2 * labelWidth);
    for (int k = 0; k < kPanes; ++k) {
        if (!frames[k].IsEmpty()) {
            dc.DrawRectangle(frames[k]);
        }
        plotBox[k] = PlotArea(frames[k], strip, 2 * labelWidth);
    }
    dc.SetPen(Pen(kAxisGrey));
    for (const wxRect& area : plotBox) {
        if (area.IsEmpty()) {
            continue;
        }
        const int bottom = area.y + area.height - 1;
        dc.DrawLine(area.x, area.y, area.x, bottom);
        dc.DrawLine(area.x, bottom, area.x + area.width - 1, bottom);
    }
}

int PlotPrintout::ValueToY1(float value, bool& ok) const {
    return ValueToYByPane(0, value, ok);
}

int PlotPrintout::ValueToY2(float value, bool& ok) const {
    return ValueToYByPane(1, value, ok);
}

int PlotPrintout::ValueToY3(float value, bool& ok) const {
    return ValueToYByPane(2, value, ok);
}

int PlotPrintout::ValueToX1(int value, bool& ok) const {
    return ValueToXByPane(0, value, ok);
}

int PlotPrintout::ValueToX3(int value, bool& ok) const {
    return ValueToXByPane(2, value, ok);
}

int PlotPrintout::ValueToYByPane(int pane, float value, bool& ok) const {
    ok = false;
    if (pane < 0 || pane >= kPanes) {
        return -1;
    }
    const AxisData& axis = Pane(pane)->yModel;
    const wxRect& box = plotBox[pane];
    const float top = static_cast<float>(axis.maxF);
    // NaN is outside every range.
    if (!(value <= top && value >= static_cast<float>(axis.minF))) {
        return -1;
    }
    const float below = static_cast<float>(value - axis.maxF);
    const float range = static_cast<float>(axis.maxF - axis.minF);
    const int offset = below == 0 ? 0 : Offset((box.height - lineHeight) * below / range);
    const int y = box.y + offset + lineHeight / 2;
    if (y > box.y + box.height) {
        return -1;
    }
    ok = true;
    return y;
}

int PlotPrintout::ValueToXByPane(int pane, int value, bool& ok) const {
    ok = false;
    if (pane < 0 || pane >= kPanes) {
        return -1;
    }
    const AxisData& axis = Pane(pane)->xModel;
    const wxRect& box = plotBox[pane];
    if (value > axis.maxI || value < axis.minI) {
        return -1;
    }
    // The x ranges start at 0, so the value itself is scaled. A range of one
    // value (an analysis without blocks) holds only its start.
    const double range = static_cast<double>(axis.maxI) - axis.minI;
    const double share = range > 0 ? value / range : 0.0;
    const int x = box.x + Offset((box.width - lineHeight) * share) + lineHeight / 2;
    if (x > box.x + box.width) {
        return -1;
    }
    ok = true;
    return x;
}

void PlotPrintout::PrintAxes(wxDC& dc) {
    SetWeight(dc, labelFont, wxFONTWEIGHT_NORMAL);
    for (int k = 0; k < kPanes; ++k) {
        PrintYAxis(dc, k);
        PrintXAxis(dc, k);
    }
}

void PlotPrintout::PrintYAxis(wxDC& dc, int index) {
    if (frames[index].IsEmpty()) {
        return;
    }
    wxDCClipper clip(dc, frames[index]);
    const AxisData& axis = Pane(index)->yModel;
    const wxRect& box = plotBox[index];
    const int a = dc.GetTextExtent("-").x;
    const int right = box.x + box.width - 1;
    AxisThinning::ForEachY(axis.ticks, axis, kTickEvery[index], [&](const TicEntry* entry) {
        bool ok;
        const int y = ValueToYByPane(index, static_cast<float>(entry->value), ok);
        if (ok) {
            dc.SetPen(Pen(*wxBLACK));
            dc.DrawLine(box.x - a, y, box.x, y);
            dc.SetPen(Pen(kTickGrey));
            dc.DrawLine(box.x, y, right, y);
        }
    });
    AxisThinning::ForEachY(axis.labels, axis, kLabelEvery[index], [&](const TicEntry* entry) {
        bool ok;
        const int y = ValueToYByPane(index, static_cast<float>(entry->value), ok);
        if (ok) {
            const wxSize size = dc.GetTextExtent(entry->label);
            dc.DrawText(entry->label, box.x - 2 * a - size.x, y - size.y / 2);
            dc.SetPen(Pen(kAxisGrey));
            dc.DrawLine(box.x, y, right, y);
        }
    });
}

void PlotPrintout::PrintXAxis(wxDC& dc, int index) {
    const wxRect& box = plotBox[index];
    if (frames[index].IsEmpty() || box.width <= 0) {
        return;
    }
    wxDCClipper clip(dc, frames[index]);
    const wxRect& frame = frames[index];
    const AxisData& axis = Pane(index)->xModel;
    const int a = dc.GetTextExtent("-").x;
    const int bottom = box.y + box.height - 1;
    ForEachX(axis.labels, AxisStep(dc, axis, axis.labels, box.width), [&](const TicEntry* entry) {
        bool ok;
        const int x = ValueToXByPane(index, entry->pos, ok);
        if (!ok) {
            return false;
        }
        // A label that would stick out of the frame is left out like one
        // out of range.
        const int width = dc.GetTextExtent(entry->label).x;
        if (x - width / 2 < frame.x || x - width / 2 + width > frame.x + frame.width) {
            return false;
        }
        dc.DrawText(entry->label, x - width / 2, bottom + a);
        return true;
    });
    ForEachX(axis.ticks, AxisStep(dc, axis, axis.ticks, box.width), [&](const TicEntry* entry) {
        bool ok;
        const int x = ValueToXByPane(index, entry->pos, ok);
        if (!ok) {
            return false;
        }
        dc.SetPen(Pen(*wxBLACK));
        dc.DrawLine(x, bottom, x, bottom + a);
        dc.SetPen(Pen(kTickGrey));
        dc.DrawLine(x, box.y, x, bottom);
        return true;
    });
}

void PlotPrintout::PrintCurves(wxDC& dc) {
    SetWeight(dc, labelFont, wxFONTWEIGHT_NORMAL);
    dc.SetBrush(*wxBLACK_BRUSH);
    for (int k = 0; k < kPanes; ++k) {
        if (frames[k].IsEmpty()) {
            continue;
        }
        wxDCClipper clip(dc, frames[k]);
        PrintPaneCurves(dc, k);
        PrintMarkers(dc, k);
    }
}

void PlotPrintout::PrintPaneCurves(wxDC& dc, int index) {
    MyPlotFrame* pane = Pane(index);
    if (pane->curves.IsEmpty()) {
        return;
    }
    // The points of every curve stand where those of the first curve do.
    const Curve* first = pane->curves.GetFirst()->GetData();
    std::vector<int> columns;
    columns.reserve(std::max(0, first->count));
    for (int i = 0; i < first->count; ++i) {
        const long long value = static_cast<long long>(i) * first->Step();
        bool ok = false;
        const int x =
            value <= pane->xModel.maxI ? ValueToXByPane(index, static_cast<int>(value), ok) : -1;
        columns.push_back(ok ? x : -1);
    }
    int legendOffset = 0;
    bool shown = false;
    for (const Curve* curve : pane->curves) {
        if (curve->visible) {
            PrintCurve(dc, index, *curve, columns);
            PrintLegend(dc, index, *curve, legendOffset);
            shown = true;
        }
    }
    if (!shown) {
        return;  // nothing to name
    }
    const wxRect& box = plotBox[index];
    const wxSize size = dc.GetTextExtent(pane->title);
    dc.DrawText(pane->title, box.x + box.width - size.x - size.y - 1, LegendRow(index));
}

// The legend and the pane's title stand in the strip below the plot area.
int PlotPrintout::LegendRow(int index) const {
    const wxRect& box = plotBox[index];
    return box.y + box.height - 1 + static_cast<int>(1.3 * lineHeight);
}

// One polyline of at most four points per device column: the whole curve
// drawn at the printer's resolution, without drawing every point of a long
// file.
void PlotPrintout::PrintCurve(wxDC& dc, int index, const Curve& curve,
                              const std::vector<int>& columns) {
    if (!curve.values) {
        return;
    }
    const AxisData& axis = Pane(index)->yModel;
    const float low = static_cast<float>(axis.minF);
    const float high = static_cast<float>(axis.maxF);
    const int count = std::min(std::max(0, curve.count), static_cast<int>(columns.size()));
    std::vector<wxPoint> points;
    ColumnReducer reducer(points);
    for (int i = 0; i < count; ++i) {
        const float value = curve.values[i];
        if (columns[i] < 0 || std::isnan(value)) {
            continue;  // outside the x range, or no value (a silent block)
        }
        bool ok;
        const int y = ValueToYByPane(index, std::min(std::max(value, low), high), ok);
        if (ok) {
            reducer.Add(dc.LogicalToDeviceX(columns[i]), y);
        }
    }
    reducer.Finish();
    for (wxPoint& point : points) {
        point.x = dc.DeviceToLogicalX(point.x);
    }
    if (points.size() >= 2) {
        // Round joins and caps cost the stroker more than the rest of the
        // page: a reduced curve turns at every point.
        wxPen pen = Pen(curve.colour);
        pen.SetJoin(wxJOIN_BEVEL);
        pen.SetCap(wxCAP_BUTT);
        dc.SetPen(pen);
        dc.DrawLines(static_cast<int>(points.size()), points.data());
    }
}

void PlotPrintout::PrintLegend(wxDC& dc, int index, const Curve& curve, int& offset) {
    const wxRect& box = plotBox[index];
    const int row = LegendRow(index);
    const wxSize swatch = dc.GetTextExtent("W");
    dc.SetPen(Pen(curve.colour));
    dc.SetBrush(wxBrush(curve.colour));
    dc.DrawRectangle(box.x + offset, row, swatch.x, swatch.y);
    dc.DrawText("-" + curve.name, box.x + offset + swatch.x, row);
    offset += swatch.x + dc.GetTextExtent(curve.name + "-   ").x;
}

void PlotPrintout::PrintMarkers(wxDC& dc, int index) {
    const wxRect& box = plotBox[index];
    for (const TicEntry* marker : Pane(index)->xModel.markers) {
        if (!marker->curve || !marker->curve->visible) {
            continue;
        }
        bool ok;
        const int x = ValueToXByPane(index, marker->pos, ok);
        if (ok) {
            // Square ends: a round cap would reach over the frame.
            wxPen pen = Pen(marker->curve->colour, 3);
            pen.SetCap(wxCAP_BUTT);
            dc.SetPen(pen);
            dc.DrawLine(x, box.y + 1, x, box.y + box.height - 1);
        }
    }
}
