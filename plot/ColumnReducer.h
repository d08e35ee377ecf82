#pragma once

#include <wx/gdicmn.h>

#include <vector>

// Reduces a polyline whose x never decreases to at most four points per
// pixel column (first, minimum, maximum, last), which rasterises to the same
// vertical extent per column as the whole line.
class ColumnReducer {
  public:
    explicit ColumnReducer(std::vector<wxPoint>& out);
    void Add(int x, int y);
    void Finish();

  private:
    void Emit(int x, int y);

    std::vector<wxPoint>& out;
    bool open = false;
    int column = 0;
    int first = 0;
    int last = 0;
    int low = 0;
    int high = 0;
    bool lowFirst = true;  // the minimum came before the maximum
};
