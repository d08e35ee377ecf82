#pragma once

// Moving average of a curve in place over 2 * halfWidth values, the centre
// counted twice; the first halfWidth values and those past count - halfWidth
// stay as they are. With inDb the values are dB levels, averaged as linear
// amplitudes. A half width below 1 leaves the values unsmoothed.
void SmoothCurve(int count, float* values, int halfWidth, bool inDb);

// The average of a loudness curve in dB.
void SmoothLoudness(int count, float* values, int halfWidth);
