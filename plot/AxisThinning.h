#pragma once

#include "AxisData.h"

// How many axis entries, labels and grid lines are drawn, so that their number
// does not grow with the data. All guard against empty sizes and lists.
class AxisThinning {
  public:
    // Y labels, ticks and grid: every n-th entry for a plot height, line height
    // and entry count.
    static int YEvery(int height, int lineHeight, int count);
    // Calls draw with every n-th entry of a y list that lies in the range,
    // so that labels, ticks and grid lines stay on the same entries.
    template <typename Draw>
    static void ForEachY(const TicList& list, const AxisData& y, int every, Draw draw) {
        int skip = 0;
        for (const TicEntry* entry : list) {
            if (entry->value < y.minF || entry->value > y.maxF) {
                continue;
            }
            if (skip > 0) {
                --skip;
                continue;
            }
            draw(entry);
            skip = every - 1;
        }
    }
    // X labels from the list: every C-th label, C from the longest label and
    // the width of a "0".
    static int XLabelEvery(int longestWidth, int zeroWidth, int count, int width);
    // X ticks from the list: the number of ticks passed over after each one.
    static int XTickSkip(int count, int width);
    // Automatic x step: the step in x units and every how many steps a label
    // stands, from the label width and the pixels of five units.
    static int AutoStep(int range, int labelWidth, int width);
    static int AutoEvery(int labelWidth, int fiveUnits);
};
