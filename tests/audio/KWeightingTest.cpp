#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "AnalysisFeedback.h"
#include "AudioFixture.h"
#include "AudioParser.h"
#include "KWeighting.h"

namespace {

const double* Coefficients(const Biquad& biquad) {
    return &biquad.b0;
}

// The gain of both sections at a frequency, from the transfer function.
double GainDb(const KWeightingSet& set, double frequency, double rate) {
    const std::complex<double> zInverse = std::polar(1.0, -2.0 * M_PI * frequency / rate);
    std::complex<double> response = 1.0;
    for (const Biquad& b : {set.shelf, set.highPass}) {
        response *= (b.b0 + b.b1 * zInverse + b.b2 * zInverse * zInverse) /
                    (1.0 + b.a1 * zInverse + b.a2 * zInverse * zInverse);
    }
    return 20.0 * std::log10(std::abs(response));
}

// Loudness of a full-scale mono tone, from a settled window in the middle.
double MeasuredLoudness(double frequency, int rate) {
    AudioFixture fixture;
    const std::string path =
        fixture.Write("tone.wav", AudioFixture::Sine(frequency, rate, rate * 12), 1, rate);
    AudioParser parser;
    AnalysisFeedback silent;
    EXPECT_EQ(parser.AnalyseFile(wxString::FromUTF8(path), silent, 100, 3000), 0);
    EXPECT_GE(parser.loudnessCount, 4);
    return parser.channelData[0].loudDb[2];
}

}  // namespace

TEST(KWeightingTest, DerivationReproducesThePublishedSet) {
    const KWeightingSet derived = KWeighting::Derive(48000.0);
    const KWeightingSet& published = KWeighting::kPublished48000;
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(Coefficients(derived.shelf)[i], Coefficients(published.shelf)[i], 1e-14) << i;
        EXPECT_NEAR(Coefficients(derived.highPass)[i], Coefficients(published.highPass)[i], 1e-14)
            << i;
    }
}

TEST(KWeightingTest, NamedRatesUseTheirSetsAndOthersTheDerivedOne) {
    EXPECT_EQ(KWeighting::ForRate(48000).shelf.b0, 1.53512485958697);
    EXPECT_EQ(KWeighting::ForRate(44100).highPass.a2, 0.9891730015319);
    EXPECT_EQ(KWeighting::ForRate(88200).shelf.a1, -1.83197483948965);
    EXPECT_EQ(KWeighting::ForRate(96000).highPass.b1, -2.00503402421841);
    EXPECT_EQ(KWeighting::ForRate(192000).shelf.b2, 1.47883102152249);
    for (int rate : {8000, 11025, 22050, 32000, 50000}) {
        EXPECT_EQ(KWeighting::ForRate(rate).shelf.b1, KWeighting::Derive(rate).shelf.b1) << rate;
    }
}

// The engine's filter against the transfer function of its coefficients,
// and the reading of a tone against the 48 kHz reading: the 44.1 kHz set
// used at other rates read a 1 kHz tone 1 to 3.3 dB too loud.
TEST(KWeightingTest, ToneLoudnessFollowsTheFilterAtEveryRate) {
    const double reference =
        -0.691 + 10.0 * std::log10(0.5) + GainDb(KWeighting::ForRate(48000), 1000, 48000);
    EXPECT_NEAR(reference, -3.0036, 1e-4);
    // Below 3.4 kHz the shelf's corner is past half the rate, and the
    // high-pass' unit numerator lifts its band by up to 1 dB.
    const struct {
        double frequency;
        int rate;
        double tolerance;  // of the reading against the 48 kHz one
    } cases[] = {{1000, 8000, 0.02},    {1000, 11025, 0.05}, {1000, 16000, 0.05},
                 {1000, 22050, 0.05},   {1000, 32000, 0.05}, {1000, 44100, 0.01},
                 {1000, 48000, 0.0001}, {100, 32000, 0.03},  {3000, 32000, 0.04},
                 {100, 22050, 0.06},    {100, 2000, 1.0},    {300, 3000, 1.0}};
    for (const auto& c : cases) {
        const double expected = -0.691 + 10.0 * std::log10(0.5) +
                                GainDb(KWeighting::ForRate(c.rate), c.frequency, c.rate);
        const double measured = MeasuredLoudness(c.frequency, c.rate);
        EXPECT_NEAR(measured, expected, 0.003) << c.frequency << " Hz at " << c.rate;
        const double at48 = -0.691 + 10.0 * std::log10(0.5) +
                            GainDb(KWeighting::ForRate(48000), c.frequency, 48000);
        EXPECT_NEAR(measured, at48, c.tolerance) << c.frequency << " Hz at " << c.rate;
    }
}

// Where a corner lies at or above half the rate it cannot be prewarped; the
// filter must stay stable all the same (poles inside the unit circle).
TEST(KWeightingTest, DerivedSetsAreStableAtEveryRate) {
    for (int rate : {3, 50, 76, 77, 200, 1000, 2000, 3000, 3363, 3364, 3365, 4000, 6000, 8000,
                     32000, 384000, 10000000}) {
        const KWeightingSet set = KWeighting::Derive(rate);
        for (const Biquad& b : {set.shelf, set.highPass}) {
            EXPECT_TRUE(std::isfinite(b.b0) && std::isfinite(b.b1) && std::isfinite(b.b2)) << rate;
            EXPECT_LT(std::fabs(b.a2), 1.0) << rate;
            EXPECT_LT(std::fabs(b.a1), 1.0 + b.a2) << rate;
        }
    }
}
