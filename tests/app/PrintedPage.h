#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <vector>

class PlotPrintout;

// Pages of the report to look at: the printout drawn into a bitmap or an
// SVG file, and a PDF page turned into an image.

// The page (width by height pixels) drawn into a bitmap 100 pixels larger
// in both directions, so that one logical unit is one pixel and the page
// starts at (50, 50). The bitmap starts white.
wxImage RenderBitmap(PlotPrintout& printout, int width, int height);

// A landscape A4 page as a printer of the resolution gives it: a device of
// the paper's size in pixels, drawn into a bitmap that starts white.
struct PrinterPage {
    wxImage image;
    double scale = 0;  // device pixels per page unit
    wxPoint origin;    // where the page's (0, 0) lies on the device
    // The device position of a page position, not rounded.
    double X(int x) const { return origin.x + x * scale; }
    double Y(int y) const { return origin.y + y * scale; }
};
PrinterPage RenderPrinterPage(PlotPrintout& printout, int dpi);

// One element of an SVG page, in the printout's logical units.
struct SvgShape {
    enum Kind { kRect, kPath, kText };
    Kind kind = kPath;
    wxColour stroke;              // the pen of its group
    int penWidth = 1;             // likewise
    std::vector<wxPoint> points;  // of a path
    wxRect rect;                  // of a rectangle
    wxString text;                // of a text, with its baseline start in rect's x and y
    bool bold = false;            // and its width in rect's width
};

// The page drawn into an SVG file of the same size as RenderBitmap's, and
// read back; clipping rectangles are left out.
std::vector<SvgShape> RenderSvg(PlotPrintout& printout, int width, int height);

// Page 1 of a PDF file at the resolution, without antialiasing (pdftoppm);
// an empty image when it cannot be read.
wxImage PdfPage(const wxString& pdf, int dpi);
