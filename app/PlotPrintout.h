#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/prntbase.h>

#include <vector>

class Curve;
class KivMainPage;
class MyPlotFrame;

// The one-page report of the main window: a header line, the results table
// and the three plot panes redrawn from their models as framed boxes. It
// draws what the window shows when the page is rendered.
class PlotPrintout : public wxPrintout {
  public:
    PlotPrintout(KivMainPage* owner, const wxString& title);

    bool OnBeginDocument(int startPage, int endPage) override;
    void OnEndDocument() override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

    // Both return the y below what they drew.
    int PrintHeader(wxDC& dc);
    int PrintResultTable(wxDC& dc, int y);
    void PrintAxes(wxDC& dc);
    void PrintCurves(wxDC& dc);

    // Values of pane 1, 2 or 3 to device positions in its plot area; -1 with
    // ok false for a value outside the pane's range or a position outside
    // the area.
    int ValueToY1(float value, bool& ok) const;
    int ValueToY2(float value, bool& ok) const;
    int ValueToY3(float value, bool& ok) const;
    int ValueToX1(int value, bool& ok) const;
    int ValueToX3(int value, bool& ok) const;
    int ValueToXByPane(int pane, int value, bool& ok) const;
    int ValueToYByPane(int pane, float value, bool& ok) const;

    KivMainPage* owner;
    int pageWidth;
    int pageHeight;
    // Height plus descent of a line of the text font, from the boxes on of
    // the label font.
    int lineHeight;
    wxFont textFont;
    wxFont labelFont;
    int marginX;
    int marginY;
    // The three plot boxes: frames until the frames are drawn, plot areas
    // from then on.
    wxRect plotBox[3];
    // The frames, kept once plotBox holds the plot areas: nothing of a pane
    // is drawn outside its frame.
    wxRect frames[3];

  private:
    MyPlotFrame* Pane(int index) const;
    bool ScalePage(wxDC& dc);
    void PrintRows(wxDC& dc, int first, int last, int x, int y);
    void LayoutBoxes(int top);
    wxPen Pen(const wxColour& colour, int width = 1) const;
    int LabelStrip(wxDC& dc, int strip) const;
    void DrawFrames(wxDC& dc, int labelWidth);
    void PrintYAxis(wxDC& dc, int index);
    void PrintXAxis(wxDC& dc, int index);
    void PrintPaneCurves(wxDC& dc, int index);
    void PrintCurve(wxDC& dc, int index, const Curve& curve, const std::vector<int>& columns);
    void PrintLegend(wxDC& dc, int index, const Curve& curve, int& offset);
    int LegendRow(int index) const;
    void PrintMarkers(wxDC& dc, int index);

    // Page units per device pixel.
    float pixelUnits;
};
