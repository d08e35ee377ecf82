// Values that several of the main window's source files share.
#pragma once

const int kYAxis = 1;

// The captions of the results grid's first rows.
const char* const kGridCaptions[] = {"Measurement type:", "Duration (M:S.ms):", "Samples :",
                                     "Data Format :",     "Sample rate :",      "Audio Channels :"};

// The scale choice's entries in dB, by index.
const int kScaleRanges[] = {48, 64, 96, 144, 192};
