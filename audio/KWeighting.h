#pragma once

// One biquad section in transposed direct form II, a0 normalised to 1.
struct Biquad {
    double b0;
    double b1;
    double b2;
    double a1;
    double a2;
};

// The two cascaded sections of the loudness weighting: a high shelf and a
// high-pass.
struct KWeightingSet {
    Biquad shelf;
    Biquad highPass;
};

// Coefficients of the loudness weighting filter for a sample rate.
class KWeighting {
  public:
    // The published set at 48000 Hz, the tabulated sets at 44100, 88200,
    // 96000 and 192000 Hz, and the set derived from the analogue prototype
    // for every other rate.
    static KWeightingSet ForRate(int sampleRate);

    // Bilinear transform of the analogue prototype at the given rate.
    static KWeightingSet Derive(double sampleRate);

    static const KWeightingSet kPublished48000;
};
