#pragma once

// Bounds of the analysis values taken from the settings file. Inside them
// every later product (frames per block, window in blocks, the averaging
// half width) stays within its integer type.
constexpr int kMaxBlockMs = 60000;
constexpr int kMaxRmsMs = 600000;
constexpr int kMaxAveragingSec = 86400;

// The value when it lies in 1..maximum, else the fallback.
inline int SaneAnalysisValue(int value, int fallback, int maximum) {
    return value >= 1 && value <= maximum ? value : fallback;
}
