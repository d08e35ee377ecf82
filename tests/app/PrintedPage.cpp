/*
 * Renders a printout for tests to inspect: onto a memory bitmap, into an SVG file parsed back into
 * shapes, or a PDF page read through pdftoppm. Draw and RenderSvg follow the same order: give the
 * printout a DC and page size, call OnPrintPage(1), then detach the DC before it goes out of
 * scope. ReadSvg walks the SVG one line at a time, carrying the pen of the latest group line into
 * each later shape and dropping shapes inside clipPath blocks.
 */
#include "PrintedPage.h"

#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

#include "PlotPrintout.h"

namespace {

// Device pixels added to the page's width and height for bitmaps and SVG files.
const int kBorder = 100;

// Goes through stod so decimal text coordinates parse too; the cast truncates, so "12.7" gives 12.
int Number(const std::smatch& match, int index) {
    return static_cast<int>(std::stod(match[index].str()));
}

wxString Unquote(const std::string& text) {
    wxString value = wxString::FromUTF8(text);
    value.Replace("&lt;", "<");
    value.Replace("&gt;", ">");
    value.Replace("&quot;", "\"");
    value.Replace("&apos;", "'");
    // Done last so that "&amp;lt;" becomes "&lt;" and is not decoded twice to "<".
    value.Replace("&amp;", "&");
    return value;
}

std::vector<wxPoint> PathPoints(const std::string& d) {
    std::vector<wxPoint> points;
    // Only M and L commands with integer coordinates count: "M10 20 L30 40" gives (10, 20) and
    // (30, 40), and other commands or decimal values are skipped.
    static const std::regex point("[ML](-?[0-9]+) (-?[0-9]+)");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), point); it != std::sregex_iterator();
         ++it) {
        points.emplace_back(std::stoi((*it)[1].str()), std::stoi((*it)[2].str()));
    }
    return points;
}

std::vector<SvgShape> ReadSvg(const std::string& svg) {
    static const std::regex group(
        "<g style=\"[^\"]*stroke-width:([0-9]+);[^\"]*stroke:(#[0-9A-F]{6});");
    static const std::regex rect(
        "<rect x=\"(-?[0-9]+)\" y=\"(-?[0-9]+)\" width=\"(-?[0-9]+)\" height=\"(-?[0-9]+)\"");
    static const std::regex path("<path d=\"([^\"]*)\"");
    static const std::regex text(
        "<text x=\"(-?[0-9.]+)\" y=\"(-?[0-9.]+)\" textLength=\"(-?[0-9]+)\" "
        "style=\"[^\"]*font-weight:([0-9]+);[^>]*>(.*)</text>");
    std::vector<SvgShape> shapes;
    wxColour stroke;
    int penWidth = 1;
    bool inClip = false;
    std::istringstream lines(svg);
    std::string line;
    std::smatch match;
    // Each element must sit on its own line, since each regex reads a single line.
    while (std::getline(lines, line)) {
        if (line.find("<clipPath") != std::string::npos) {
            inClip = true;
        } else if (line.find("</clipPath>") != std::string::npos) {
            inClip = false;
        } else if (std::regex_search(line, match, group)) {
            penWidth = std::stoi(match[1].str());
            stroke = wxColour(match[2].str());
        } else if (inClip) {
            continue;
        } else if (std::regex_search(line, match, rect)) {
            SvgShape shape;
            shape.kind = SvgShape::kRect;
            shape.rect =
                wxRect(Number(match, 1), Number(match, 2), Number(match, 3), Number(match, 4));
            shape.stroke = stroke;
            shape.penWidth = penWidth;
            shapes.push_back(shape);
        } else if (std::regex_search(line, match, path)) {
            // Kind stays at its default, kPath.
            SvgShape shape;
            shape.points = PathPoints(match[1].str());
            shape.stroke = stroke;
            shape.penWidth = penWidth;
            shapes.push_back(shape);
        } else if (std::regex_search(line, match, text)) {
            SvgShape shape;
            shape.kind = SvgShape::kText;
            // Height is left 0; x and y hold the baseline start and width holds textLength.
            shape.rect = wxRect(Number(match, 1), Number(match, 2), Number(match, 3), 0);
            shape.bold = std::stoi(match[4].str()) >= 700;
            shape.text = Unquote(match[5].str());
            shapes.push_back(shape);
        }
    }
    return shapes;
}

// The page drawn into a bitmap of the device's size that starts white; where
// the page's units fell on it, when asked for.
wxImage Draw(PlotPrintout& printout, wxSize device, wxSize page, int ppi,
             PrinterPage* mapping = nullptr) {
    wxBitmap bitmap(device.x, device.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // A ppi of 0, as RenderBitmap passes, makes one page unit one pixel.
        printout.SetDC(&dc);
        printout.SetPageSizePixels(page.x, page.y);
        printout.SetPPIPrinter(ppi, ppi);
        printout.OnPrintPage(1);
        printout.SetDC(nullptr);
        if (mapping) {
            double scaleY = 0;
            // Only the x scale is kept and used for both axes.
            dc.GetUserScale(&mapping->scale, &scaleY);
            mapping->origin = dc.GetDeviceOrigin();
        }
    }
    // Converted only after the inner block has destroyed the DC and released the bitmap.
    return bitmap.ConvertToImage();
}

}  // namespace

wxImage RenderBitmap(PlotPrintout& printout, int width, int height) {
    return Draw(printout, wxSize(width + kBorder, height + kBorder), wxSize(width, height), 0);
}

PrinterPage RenderPrinterPage(PlotPrintout& printout, int dpi) {
    // 297 by 210 mm.
    const wxSize paper(static_cast<int>(std::lround(297 / 25.4 * dpi)),
                       static_cast<int>(std::lround(210 / 25.4 * dpi)));
    PrinterPage page;
    page.image = Draw(printout, paper, paper, dpi, &page);
    return page;
}

std::vector<SvgShape> RenderSvg(PlotPrintout& printout, int width, int height) {
    const wxString path = wxFileName::CreateTempFileName("kivsvg");
    {
        wxSVGFileDC dc(path, width + kBorder, height + kBorder);
        printout.SetDC(&dc);
        printout.SetPageSizePixels(width, height);
        printout.OnPrintPage(1);
        printout.SetDC(nullptr);
    }
    wxString svg;
    wxFFile(path).ReadAll(&svg, wxConvUTF8);
    wxRemoveFile(path);
    return ReadSvg(svg.utf8_string());
}

wxImage PdfPage(const wxString& pdf, int dpi) {
    const wxString stem = wxFileName::CreateTempFileName("kivpage");
    // Only the unique name is needed; pdftoppm with -singlefile writes stem + ".png".
    wxRemoveFile(stem);
    wxArrayString output;
    const wxString command = wxString::Format(
        "pdftoppm -png -singlefile -f 1 -l 1 -r %d -aa no -aaVector no \"%s\" \"%s\"", dpi, pdf,
        stem);
    wxImage page;
    // The image is loaded only on exit status 0; otherwise it stays empty and IsOk() is false.
    if (wxExecute(command, output, output, wxEXEC_SYNC) == 0) {
        page.LoadFile(stem + ".png", wxBITMAP_TYPE_PNG);
    }
    wxRemoveFile(stem + ".png");
    return page;
}
