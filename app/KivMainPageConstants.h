// Values that several of the main window's source files share.
#pragma once

// The scale choice's entries in dB, by index.
const int kScaleRanges[] = {48, 64, 96, 144, 192};
