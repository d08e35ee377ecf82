/*
 * Supplies the coefficients of the two-section loudness weighting filter for a sample rate.
 * ForRate returns a fixed set for 48000, 44100, 88200, 96000 and 192000 Hz. For any other rate it
 * calls Derive, which builds the shelf and the high-pass from the analogue prototype constants
 * through a prewarped bilinear transform. The sets are returned by value, so each caller holds its
 * own copy.
 */
#include "KWeighting.h"

#include <cmath>

namespace {

const KWeightingSet kSet44100 = {
    {1.53075415291331, -2.650152995746, 1.16848911505856, -1.66310563303503, 0.71219590526089},
    {0.99954694669207, -1.99909389338414, 0.99954694669207, -1.98914349726989, 0.9891730015319}};

const KWeightingSet kSet88200 = {
    {1.55768471937642, -2.90725250551988, 1.36263148804059, -1.83197483948965, 0.84503854138678},
    {1.00229671505053, -2.00459343010105, 1.00229671505053, -1.99462683944845, 0.99463406658157}};

const KWeightingSet kSet96000 = {
    {1.55988029462129, -2.92833702630225, 1.3795466477818, -1.84564270627149, 0.85673262237232},
    {1.00251701210921, -2.00503402421841, 1.00251701210921, -1.99506581009585, 0.99507190459842}};

const KWeightingSet kSet192000 = {
    {1.5723319574255, -3.04829492019482, 1.47883102152249, -1.92284944251557, 0.92571750126874},
    {1.0037577991126, -2.00751559822521, 1.0037577991126, -1.99753733866983, 0.99753885682662}};

// Analogue prototype of the published 48 kHz filter.
const double kShelfFrequency = 1681.974450955533;
const double kShelfGainDb = 3.999843853973347;
const double kShelfQ = 0.7071752369554196;
const double kShelfBandExponent = 0.4996667741545416;
const double kHighPassFrequency = 38.13547087602444;
const double kHighPassQ = 0.5003270373238773;

// The prewarped corner of the bilinear transform. A corner at or above half
// the rate cannot be prewarped (the tangent turns negative and the filter
// unstable); there the plain transform keeps it stable.
double Warp(double frequency, double sampleRate) {
    // Example: the shelf corner at 48000 Hz gives an angle of about 0.110 and a warped value of
    // about 0.1105. A corner at exactly half the rate gives pi/2, which takes the unwarped branch.
    const double angle = M_PI * frequency / sampleRate;
    return angle < M_PI / 2 ? std::tan(angle) : angle;
}

Biquad DeriveShelf(double sampleRate) {
    const double k = Warp(kShelfFrequency, sampleRate);
    // vh is the shelf's linear high-frequency gain, about 1.585 for the 4 dB constant, and vb its
    // power with the band exponent, about 1.259. Every term is divided by a0, so the returned
    // section is normalised.
    const double vh = std::pow(10.0, kShelfGainDb / 20.0);
    const double vb = std::pow(vh, kShelfBandExponent);
    const double a0 = 1.0 + k / kShelfQ + k * k;
    return {(vh + vb * k / kShelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0,
            (vh - vb * k / kShelfQ + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
            (1.0 - k / kShelfQ + k * k) / a0};
}

Biquad DeriveHighPass(double sampleRate) {
    const double k = Warp(kHighPassFrequency, sampleRate);
    const double a0 = 1.0 + k / kHighPassQ + k * k;
    // The numerator stays 1, -2, 1 without division by a0, the same form as the high-pass of the
    // published 48 kHz set.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / kHighPassQ + k * k) / a0};
}

}  // namespace

const KWeightingSet KWeighting::kPublished48000 = {
    {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585},
    {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621}};

KWeightingSet KWeighting::ForRate(int sampleRate) {
    switch (sampleRate) {
        case 48000:
            return kPublished48000;
        case 44100:
            return kSet44100;
        case 88200:
            return kSet88200;
        case 96000:
            return kSet96000;
        case 192000:
            return kSet192000;
        default:
            return Derive(sampleRate);
    }
}

KWeightingSet KWeighting::Derive(double sampleRate) {
    return {DeriveShelf(sampleRate), DeriveHighPass(sampleRate)};
}
