/*
 * Keeps one column open at a time. Add folds points with the same x into their first, lowest,
 * highest and last y, and a new x or Finish writes them out. Callers must call Finish after the
 * last Add.
 */
#include "ColumnReducer.h"

ColumnReducer::ColumnReducer(std::vector<wxPoint>& out) : out(out) {}

void ColumnReducer::Add(int x, int y) {
    if (open && x == column) {
        if (y < low) {
            low = y;
            lowFirst = false;
        }
        if (y > high) {
            high = y;
            lowFirst = true;
        }
        last = y;
        return;
    }
    Finish();
    open = true;
    column = x;
    first = last = low = high = y;
    lowFirst = true;
}

void ColumnReducer::Finish() {
    if (!open) {
        return;
    }
    open = false;
    // A column with the ys 5, 2, 9, 4 writes 5, 2, 9, 4; a lone point writes one, because Emit
    // drops repeats.
    Emit(column, first);
    // Rows grow downwards: "low" is the topmost row.
    if (lowFirst) {
        Emit(column, low);
        Emit(column, high);
    } else {
        Emit(column, high);
        Emit(column, low);
    }
    Emit(column, last);
}

void ColumnReducer::Emit(int x, int y) {
    if (!out.empty() && out.back().x == x && out.back().y == y) {
        return;
    }
    out.emplace_back(x, y);
}
