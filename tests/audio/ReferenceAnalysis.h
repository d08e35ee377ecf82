#pragma once

#include <vector>

#include "KWeighting.h"

// A plain, sample-by-sample and channel-by-channel computation of the block
// analysis from interleaved samples, to check the engine against.
class ReferenceAnalysis {
  public:
    ReferenceAnalysis(const std::vector<float>& interleaved, int channels, int blockFrames,
                      int blocksPerWindow, const KWeightingSet& weighting);

    int blockCount = 0;
    std::vector<float> peakDb[2];
    std::vector<float> rmsDb[2];
    std::vector<float> loudness;
    std::vector<float> stereoWeight;
    std::vector<float> correlation;
    double maxPeak[2] = {};
    long long maxPeakFrame[2] = {};
    double maxRms[2] = {};
    long long maxRmsBlock[2] = {};
    float stereoWeightMean = 0.0f;
    float correlationMean = 0.0f;
    // Per channel the delay states of both sections after the last sample.
    double state[2][4] = {};

  private:
    float Filter(int channel, float sample);

    KWeightingSet k;
};
