#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

#include "PlotFrame.h"

// A shown top-level window holding one pane at a given size, and the plot
// events the pane posts to it.
class PlotFixture : public testing::Test {
  protected:
    void TearDown() override;

    // Pane of the given window size at (0, 0); style as the main window's
    // panes when sunken is set.
    PlotFrame* MakePane(wxSize size, bool sunken = false, PlotFrame* pane = nullptr);
    // A pane whose drawing area is exactly the given size.
    PlotFrame* MakePaneWithView(wxSize viewSize, PlotFrame* pane = nullptr);
    // Adds a curve over values and sets the x range to its length.
    Curve* AddData(std::vector<float>& values, const wxColour& colour = *wxRED);
    // A 500 by 200 drawing area over a flat curve of n units at -20, settled.
    void MakeFlatPane(int n);
    void Settle();

    wxFrame* frame = nullptr;
    wxPanel* holder = nullptr;  // the pane's parent
    PlotFrame* pane = nullptr;
    std::vector<int> scrolled;  // integers of wxEVT_PLOT_SCROLLED
    int rangeEvents = 0;
    std::vector<float> flat;  // MakeFlatPane's curve
};
