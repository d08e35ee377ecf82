/*
 * Smooths curves in place with a moving average, SmoothLoudness being SmoothCurve in dB mode.
 */
#include "LoudnessSmoothing.h"

#include <cmath>
#include <vector>

void SmoothCurve(int count, float* values, int halfWidth, bool inDb) {
    // A zero width would divide by zero: an average over nothing is the
    // value itself.
    if (count <= 0 || values == nullptr || halfWidth < 1) {
        return;
    }
    // In dB mode every value, the untouched edges included, goes to linear amplitude here and back
    // to dB at the end.
    if (inDb) {
        for (int i = 0; i < count; ++i) {
            values[i] = static_cast<float>(std::pow(10.0, values[i] / 20.0));
        }
    }
    std::vector<float> averaged(count);
    const int h = halfWidth;
    for (int i = 0; i < count; ++i) {
        if (i < h || i > count - h) {
            averaged[i] = values[i];
            continue;
        }
        // ahead sums values i to i+h-1 and behind values i-h+1 to i; with h = 2 the result is
        // (v[i+1] + 2 v[i] + v[i-1]) / 4.
        long double ahead = 0.0L;
        long double behind = 0.0L;
        for (int j = 0; j < h; ++j) {
            ahead += values[i + j];
            behind += values[i - j];
        }
        averaged[i] = static_cast<float>((ahead + behind) / (2 * h));
    }
    for (int i = 0; i < count; ++i) {
        values[i] = inDb ? static_cast<float>(20.0 * std::log10(averaged[i])) : averaged[i];
    }
}

void SmoothLoudness(int count, float* values, int halfWidth) {
    SmoothCurve(count, values, halfWidth, true);
}
