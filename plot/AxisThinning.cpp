/*
 * Small integer formulas turn sizes and entry counts into strides, which the axis strips compute
 * on each paint.
 */
#include "AxisThinning.h"

#include <algorithm>

#include "PixelMath.h"

int AxisThinning::YEvery(int height, int lineHeight, int count) {
    // In floating point: an int quotient is 0 for dense lists.
    double perEntry = static_cast<double>(height) / lineHeight / count;
    // For a height of 200, a line height of 15 and 40 entries, there are 0.33 lines per entry, so
    // every 3rd entry. No entries gives infinity, and 1/inf truncates to 0, which is raised to 1.
    return std::max(1, PixelMath::Truncate(1.0 / perEntry));
}

int AxisThinning::XLabelEvery(int longestWidth, int zeroWidth, int count, int width) {
    if (width <= 0) {
        return 1;
    }
    // Labels of 30 px plus a 6 px zero, 50 labels over 600 px give 3. The result may be 0, and
    // DrawLists raises it to 1.
    return static_cast<int>(static_cast<long long>(longestWidth + zeroWidth) * count / width);
}

int AxisThinning::XTickSkip(int count, int width) {
    if (width <= 0) {
        return 0;
    }
    return static_cast<int>(2LL * count / width);
}

int AxisThinning::AutoStep(int range, int labelWidth, int width) {
    if (width <= 0) {
        return 1;
    }
    return std::max(1, static_cast<int>(static_cast<long long>(range) * (labelWidth / 5) / width));
}

int AxisThinning::AutoEvery(int labelWidth, int fiveUnits) {
    int tw = labelWidth == 0 ? 1 : labelWidth;
    if (tw >= fiveUnits) {
        return 10;
    }
    return std::max(1, 10 / (fiveUnits / tw));
}
