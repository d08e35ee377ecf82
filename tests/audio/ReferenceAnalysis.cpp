/*
 * Computes the block analysis with plain loops over interleaved samples. It produces per-block
 * peak and RMS in dB, per-window loudness from K-weighted energy, and, for stereo, a per-block
 * level weight and correlation with their means. Blocks are walked in order, and channels in order
 * within each block. Filter keeps each channel's delay lines in state, so samples must arrive in
 * sequence, and the final state stays readable afterwards.
 */
#include "ReferenceAnalysis.h"

#include <algorithm>
#include <cmath>

namespace {

float Db(double value) {
    const float logarithm = static_cast<float>(std::log10(value));
    return 20.0f * logarithm;
}

}  // namespace

ReferenceAnalysis::ReferenceAnalysis(const std::vector<float>& interleaved, int channels,
                                     int blockFrames, int blocksPerWindow,
                                     const KWeightingSet& weighting)
    : k(weighting) {
    const long long frames = static_cast<long long>(interleaved.size()) / channels;
    // Rounds up so a short tail forms its own block: 25 frames in blocks of 10 give 3 blocks, the
    // last one holding 5 frames.
    blockCount = static_cast<int>((frames + blockFrames - 1) / blockFrames);
    float energy[2] = {};
    // The means are summed in double and divided once.
    double weightSum = 0.0;
    double correlationSum = 0.0;
    int windowSamples = 0;
    // Counts the blocks in the open window starting from 1. With blocksPerWindow 3, blocks 0 and 1
    // raise it to 2 and 3, and block 2 closes the window.
    int windowBlocks = 1;
    for (int block = 0; block < blockCount; ++block) {
        const long long first = static_cast<long long>(block) * blockFrames;
        const int n = static_cast<int>(std::min<long long>(blockFrames, frames - first));
        long double sumSq[2] = {};
        long double rms[2] = {};
        float cross = 0.0f;
        for (int c = 0; c < channels; ++c) {
            float peak = 0.0f;
            long double crossSum = 0.0L;
            long double weightedSum = 0.0L;
            for (int i = 0; i < n; ++i) {
                const float x = interleaved[(first + i) * channels + c];
                const float magnitude = std::fabs(x);
                if (magnitude > peak) {
                    peak = magnitude;
                }
                // The strict comparison keeps the first frame that reaches a channel's largest
                // magnitude.
                if (magnitude > maxPeak[c]) {
                    maxPeak[c] = magnitude;
                    maxPeakFrame[c] = first + i;
                }
                sumSq[c] += static_cast<long double>(x) * x;
                if (c == 1) {
                    // Accumulates right times left for the same frame; the two-element member
                    // arrays hold at most two channels.
                    crossSum += static_cast<long double>(x) * interleaved[(first + i) * channels];
                }
                const float weighted = Filter(c, x);
                weightedSum += static_cast<long double>(weighted) * weighted;
            }
            cross = static_cast<float>(crossSum);
            rms[c] = std::sqrt(sumSq[c] / n);
            if (rms[c] > maxRms[c]) {
                maxRms[c] = static_cast<double>(rms[c]);
                maxRmsBlock[c] = block;
            }
            // Silent blocks get a small positive floor so the logarithm stays finite; the floored
            // rms also feeds the stereo weight below.
            peak = peak == 0.0f ? static_cast<float>(6.3e-8) : peak;
            rms[c] = rms[c] == 0.0L ? 6.3e-8 : rms[c];
            peakDb[c].push_back(Db(peak));
            rmsDb[c].push_back(Db(static_cast<double>(rms[c])));
            energy[c] = static_cast<float>(energy[c] + weightedSum);
            // Counts the samples of every channel, so dividing by channels later gives the frames
            // in the window.
            windowSamples += n;
        }
        // The final block closes a partial window, so every block adds to exactly one loudness
        // value.
        if (windowBlocks >= blocksPerWindow || block == blockCount - 1) {
            const int windowFrames = windowSamples / channels;
            long double meanSquares = 0.0L;
            for (int c = 0; c < channels; ++c) {
                meanSquares += energy[c] / windowFrames;
                energy[c] = 0.0f;
            }
            loudness.push_back(
                static_cast<float>(10.0L * std::log10(static_cast<double>(meanSquares)) - 0.691L));
            windowSamples = 0;
            windowBlocks = 1;
        } else {
            ++windowBlocks;
        }
        if (channels == 2) {
            const float m = static_cast<float>(std::max(rms[0], rms[1]));
            // Computes (right - left) / louder: left rms 1.0 and right 0.7 give -0.3, while equal
            // levels, including two floored silent channels, give 0.
            const float weight = static_cast<float>(rms[1] * (1 / m) - rms[0] * (1 / m));
            stereoWeight.push_back(weight);
            weightSum += weight;
            // The normalised cross sum turns right = 0.7 × left into 0.7Σx² / √(0.49(Σx²)²) = 1. A
            // silent block gives 1 only while both channels have been silent so far.
            float value = maxPeak[0] == 0.0 && maxPeak[1] == 0.0 ? 1.0f : 0.0f;
            if (sumSq[0] != 0.0L && sumSq[1] != 0.0L) {
                value = cross /
                        static_cast<float>(std::pow(
                            static_cast<double>(sumSq[0]) * static_cast<double>(sumSq[1]), 0.5));
            }
            correlation.push_back(value);
            correlationSum += value;
        }
    }
    if (channels == 2 && blockCount > 0) {
        stereoWeightMean = static_cast<float>(weightSum / blockCount);
        correlationMean = static_cast<float>(correlationSum / blockCount);
    }
}

// Runs the sample through the shelf section and then the high-pass section, each a biquad in
// transposed direct form II. Each output is taken before its first state slot is overwritten,
// because that slot carries the previous sample's term.
float ReferenceAnalysis::Filter(int channel, float sample) {
    double* s = state[channel];
    const double x = sample;
    const double y = k.shelf.b0 * x + s[0];
    s[0] = k.shelf.b1 * x + s[1] - k.shelf.a1 * y;
    s[1] = k.shelf.b2 * x - k.shelf.a2 * y;
    const double z = k.highPass.b0 * y + s[2];
    s[2] = k.highPass.b1 * y + s[3] - k.highPass.a1 * z;
    s[3] = k.highPass.b2 * y - k.highPass.a2 * z;
    return static_cast<float>(z);
}
