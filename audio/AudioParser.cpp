#include "AudioParser.h"

#include <emmintrin.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "AnalysisFeedback.h"
#include "ChunkReader.h"
#include "FrameSource.h"
#include "SoundFile.h"
#include "wxSerialize.h"

wxIMPLEMENT_DYNAMIC_CLASS(AudioParser, wxObject);

namespace {

// A zero level is shown as about -144 dB instead of minus infinity.
const double kLevelFloor = 6.3e-8;
// 400 ms at 10 MHz: beyond it a header's sample rate is not believed.
const int kMaxBlockFrames = 1 << 22;
const int kMaxChannels = 2;
// Frames per chunk of the reader: a few hundred kilobytes, read ahead on a
// thread of its own.
const int kChunkFrames = 65536;
// Seconds beyond which a header's length is not shown (some 30 million years).
const double kLongestDuration = 1e15;

float ToDb(double linear) {
    const float logarithm = static_cast<float>(std::log10(linear));
    return 20.0f * logarithm;
}

// Values of a hostile record beyond single precision become infinities
// instead of undefined conversions.
float ToFloat(double value) {
    if (value > FLT_MAX) {
        return INFINITY;
    }
    if (value < -FLT_MAX) {
        return -INFINITY;
    }
    return static_cast<float>(value);
}

bool ReadFloat(wxSerialize& stream, float& value) {
    double read = 0.0;
    if (!stream.ReadDouble(read)) {
        return false;
    }
    value = ToFloat(read);
    return true;
}

bool ReadCount(wxSerialize& stream, sf_count_t& value) {
    wxUint64 read = 0;
    if (!stream.ReadUint64(read)) {
        return false;
    }
    value = static_cast<sf_count_t>(read);
    return true;
}

// A non-finite sample (NaN or an infinity of a float file) counts as 0 in
// every sum and in the filter; as a peak it is infinite, so the block that
// holds it shows.
float Finite(float sample) {
    return std::isfinite(sample) ? sample : 0.0f;
}

float Magnitude(float sample) {
    return std::isfinite(sample) ? std::fabs(sample) : INFINITY;
}

// Whether no sample is NaN or infinite: those have every exponent bit set,
// which carries into the sign bit when one is added to the exponent. A
// loop that the compiler vectorises, so finite blocks take the fast path.
bool AllFinite(const float* samples, size_t count) {
    uint32_t carried = 0;
    for (size_t i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, samples + i, sizeof(bits));
        carried |= (bits & 0x7f800000u) + 0x00800000u;
    }
    return (carried & 0x80000000u) == 0;
}

bool AllFinite(const float* samples, int stride, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(samples[i * stride])) {
            return false;
        }
    }
    return true;
}

float* NewZeroed(int count) {
    return new (std::nothrow) float[count]();
}

// Filter states going in and out of one stereo pass, and its sums.
struct StereoPass {
    double shelf1[kMaxChannels];
    double shelf2[kMaxChannels];
    double highPass1[kMaxChannels];
    double highPass2[kMaxChannels];
    float peak[kMaxChannels];
    long double sumSq[kMaxChannels];
    long double filteredSq[kMaxChannels];
    long double cross;
};

// Both channels' K-weighting in the two lanes of one register, with the
// block's peaks and sums alongside. Only a block that holds a non-finite
// sample pays for replacing it.
template <bool kNonFinite>
void RunStereoPass(const KWeightingSet& k, const float* left, const float* right, int stride,
                   int frames, StereoPass& pass) {
    const __m128d sb0 = _mm_set1_pd(k.shelf.b0), sb1 = _mm_set1_pd(k.shelf.b1);
    const __m128d sb2 = _mm_set1_pd(k.shelf.b2), sa1 = _mm_set1_pd(k.shelf.a1);
    const __m128d sa2 = _mm_set1_pd(k.shelf.a2);
    const __m128d hb0 = _mm_set1_pd(k.highPass.b0), hb1 = _mm_set1_pd(k.highPass.b1);
    const __m128d hb2 = _mm_set1_pd(k.highPass.b2), ha1 = _mm_set1_pd(k.highPass.a1);
    const __m128d ha2 = _mm_set1_pd(k.highPass.a2);
    __m128d s1 = _mm_loadu_pd(pass.shelf1), s2 = _mm_loadu_pd(pass.shelf2);
    __m128d h1 = _mm_loadu_pd(pass.highPass1), h2 = _mm_loadu_pd(pass.highPass2);
    const __m128 magnitudeMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m128 peaks = _mm_setzero_ps();
    long double sumLeft = 0.0L, sumRight = 0.0L, cross = 0.0L;
    long double filteredLeft = 0.0L, filteredRight = 0.0L;
    // Products of two floats are exact in double: the sums get the same
    // terms as from extended-precision products.
    alignas(16) double terms[6];
    for (int i = 0; i < frames; ++i) {
        __m128 pair =
            _mm_unpacklo_ps(_mm_load_ss(left + i * stride), _mm_load_ss(right + i * stride));
        __m128 magnitude = _mm_and_ps(pair, magnitudeMask);
        if constexpr (kNonFinite) {
            // As Finite and Magnitude do; false for NaN and both infinities.
            const __m128 finite = _mm_cmple_ps(magnitude, _mm_set1_ps(FLT_MAX));
            magnitude = _mm_or_ps(_mm_and_ps(finite, magnitude),
                                  _mm_andnot_ps(finite, _mm_set1_ps(INFINITY)));
            pair = _mm_and_ps(pair, finite);
        }
        peaks = _mm_max_ps(magnitude, peaks);
        const __m128d x = _mm_cvtps_pd(pair);
        _mm_store_pd(terms, _mm_mul_pd(x, x));
        _mm_store_sd(terms + 4, _mm_mul_sd(_mm_unpackhi_pd(x, x), x));

        const __m128d y = _mm_add_pd(_mm_mul_pd(sb0, x), s1);
        s1 = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(sb1, x), s2), _mm_mul_pd(sa1, y));
        s2 = _mm_sub_pd(_mm_mul_pd(sb2, x), _mm_mul_pd(sa2, y));
        const __m128d z = _mm_add_pd(_mm_mul_pd(hb0, y), h1);
        h1 = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(hb1, y), h2), _mm_mul_pd(ha1, z));
        h2 = _mm_sub_pd(_mm_mul_pd(hb2, y), _mm_mul_pd(ha2, z));

        const __m128d weighted = _mm_cvtps_pd(_mm_cvtpd_ps(z));
        _mm_store_pd(terms + 2, _mm_mul_pd(weighted, weighted));
        sumLeft += terms[0];
        sumRight += terms[1];
        cross += terms[4];
        filteredLeft += terms[2];
        filteredRight += terms[3];
    }
    _mm_storeu_pd(pass.shelf1, s1);
    _mm_storeu_pd(pass.shelf2, s2);
    _mm_storeu_pd(pass.highPass1, h1);
    _mm_storeu_pd(pass.highPass2, h2);
    alignas(16) float peakLanes[4];
    _mm_store_ps(peakLanes, peaks);
    pass.peak[0] = peakLanes[0];
    pass.peak[1] = peakLanes[1];
    pass.sumSq[0] = sumLeft;
    pass.sumSq[1] = sumRight;
    pass.filteredSq[0] = filteredLeft;
    pass.filteredSq[1] = filteredRight;
    pass.cross = cross;
}

}  // namespace

// What one block leaves per channel for the levels and the stereo values.
struct AudioParser::BlockSums {
    float peak[kMaxChannels] = {};
    long double sumSq[kMaxChannels] = {};
    long double filteredSq[kMaxChannels] = {};
    long double rms[kMaxChannels] = {};  // floored
    long double crossSum = 0.0L;
    float cross = 0.0f;
};

AudioParser::AudioParser()
    : fileInfo(),
      analysed(false),
      blockCount(0),
      framesDone(0),
      blockIndex(0),
      blocksPerWindow(1),
      windowBlocks(1),
      loudnessCount(0),
      windowSamples(0),
      maxPeak(),
      maxPeakFrame(),
      maxRms(),
      maxRmsBlock(),
      stereoWeightMean(0.0f),
      correlationMean(0.0f),
      windowEnergy(),
      stereoWeight(nullptr),
      correlation(nullptr),
      shelfState1(),
      shelfState2(),
      highPassState1(),
      highPassState2() {}

AudioParser::~AudioParser() {
    FreeArrays();
}

int AudioParser::AnalyseFile(const wxString& path, AnalysisFeedback& feedback, int blockMs,
                             int windowMs) {
    if (blockMs <= 0) {
        return -1;
    }
    blocksPerWindow = windowMs / blockMs;
    SoundFile file;
    if (!file.Open(path)) {
        return -1;
    }
    if (file.Info().channels > kMaxChannels) {
        file.Close();
        feedback.RefuseChannels();
        return -1;
    }
    if (!file.Rewind()) {
        return -1;
    }
    return AnalyseFrames(file, file.Info(), feedback, blockMs, windowMs);
}

int AudioParser::AnalyseFrames(FrameSource& source, const SF_INFO& info, AnalysisFeedback& feedback,
                               int blockMs, int windowMs) {
    if (blockMs <= 0) {
        return -1;
    }
    blocksPerWindow = windowMs / blockMs;
    const int blockFrames = BlockFrames(info.samplerate, blockMs);
    if (blockFrames == 0 || info.channels < 1 || info.channels > kMaxChannels || info.frames < 0) {
        return -1;
    }
    const sf_count_t blocks = info.frames / blockFrames + (info.frames % blockFrames != 0 ? 1 : 0);
    const long long samplesPerWindow =
        static_cast<long long>(std::max(blocksPerWindow, 1)) * blockFrames * info.channels;
    if (blocks > INT_MAX || samplesPerWindow > INT_MAX) {
        return -1;
    }
    // The new results are built aside, so a failure keeps the current ones.
    AudioParser fresh;
    fresh.blocksPerWindow = blocksPerWindow;
    fresh.StartAnalysis(info);
    if (!fresh.AllocateArrays(static_cast<int>(blocks))) {
        return -1;
    }
    feedback.Begin();
    fresh.ReadBlocks(source, feedback, blockFrames);
    if (source.Failed()) {
        return -1;
    }
    fresh.EndAnalysis();
    feedback.Finish();
    SwapResults(fresh);
    return 0;
}

void AudioParser::StartAnalysis(const SF_INFO& info) {
    fileInfo = info;
    framesDone = 0;
    blockIndex = 0;
    windowBlocks = 1;
    loudnessCount = 0;
    windowSamples = 0;
    stereoWeightMean = 0.0f;
    correlationMean = 0.0f;
    stereoWeightSum = 0.0;
    correlationSum = 0.0;
    soundRead = false;
    for (int c = 0; c < kChannelSlots; ++c) {
        shelfState1[c] = shelfState2[c] = highPassState1[c] = highPassState2[c] = 0.0;
        maxPeak[c] = maxRms[c] = 0.0;
        maxPeakFrame[c] = maxRmsBlock[c] = 0;
        windowEnergy[c] = 0.0f;
    }
}

void AudioParser::ReadBlocks(FrameSource& source, AnalysisFeedback& feedback, int blockFrames) {
    if (blockCount == 0) {
        return;
    }
    const int channels = fileInfo.channels;
    // Chunks of whole blocks, so that no block spans two. A file that
    // delivers more frames than it announced stops at the arrays' end.
    const int blocksPerChunk = std::min(std::max(kChunkFrames / blockFrames, 1), blockCount);
    ChunkReader reader(source, channels, blocksPerChunk * blockFrames,
                       static_cast<sf_count_t>(blockCount) * blockFrames);
    const int progressStep = blockCount / 100;
    int progressCounter = 0;
    const float* chunk = nullptr;
    sf_count_t chunkFrames = 0;
    while (blockIndex < blockCount && (chunkFrames = reader.Next(chunk)) > 0) {
        for (sf_count_t first = 0; first < chunkFrames && blockIndex < blockCount;
             first += blockFrames) {
            // The channels are read in place, every `channels`-th sample.
            const float* block = chunk + first * channels;
            const float* const starts[kMaxChannels] = {block, block + 1};
            const int frames =
                static_cast<int>(std::min<sf_count_t>(blockFrames, chunkFrames - first));
            AnalyseSamples(starts, channels, channels, frames, blockCount);
            ++blockIndex;
            framesDone += frames;
            if (progressCounter == progressStep) {
                feedback.Advance();
                progressCounter = 1;
            } else {
                ++progressCounter;
            }
        }
    }
}

void AudioParser::EndAnalysis() {
    // A file that ends early keeps the blocks it delivered, with its last
    // window closed over them.
    if (blockIndex < blockCount) {
        blockCount = blockIndex;
        if (blockCount == 0) {
            FreeArrays();  // no blocks, no arrays
        }
        if (windowSamples > 0) {
            CloseLoudnessWindow();
        }
    }
    if (fileInfo.channels == 2 && blockCount > 0) {
        stereoWeightMean = static_cast<float>(stereoWeightSum / blockCount);
        correlationMean = static_cast<float>(correlationSum / blockCount);
    }
    analysed = true;
}

void AudioParser::AnalyseBlock(float* const* samples, int channels, int frames, int count) {
    AnalyseSamples(samples, 1, channels, frames, count);
}

void AudioParser::AnalyseSamples(const float* const* samples, int stride, int channels, int frames,
                                 int count) {
    if (channels < 1 || channels > kMaxChannels || frames <= 0 || blockIndex < 0 ||
        blockIndex >= count || count > blockCount || channelData[channels - 1].peakDb == nullptr) {
        return;
    }
    BlockSums sums;
    if (channels == 2) {
        MeasureStereo(samples[0], samples[1], stride, frames, sums);
    } else {
        MeasureChannel(samples[0], frames, 0, sums);
    }
    for (int c = 0; c < channels; ++c) {
        StoreLevels(c, frames, sums);
    }
    if (windowBlocks >= blocksPerWindow || blockIndex == count - 1) {
        CloseLoudnessWindow();
    } else {
        ++windowBlocks;
    }
    if (channels == 2) {
        StoreStereo(sums);
    }
}

// One channel as the file is read: the levels, then a K-weighted copy.
void AudioParser::MeasureChannel(const float* samples, int frames, int channel, BlockSums& sums) {
    float peak = 0.0f;
    long double sumSq = 0.0L;
    for (int i = 0; i < frames; ++i) {
        const float magnitude = Magnitude(samples[i]);
        peak = magnitude > peak ? magnitude : peak;
        const float sample = Finite(samples[i]);
        sumSq += static_cast<long double>(sample) * sample;
    }
    UpdateMaxPeak(samples, 1, frames, channel, peak);
    scratch.assign(samples, samples + frames);
    ApplyKWeighting(scratch.data(), static_cast<float>(fileInfo.samplerate), frames, channel);
    long double filteredSq = 0.0L;
    for (int i = 0; i < frames; ++i) {
        filteredSq += static_cast<long double>(scratch[i]) * scratch[i];
    }
    sums.peak[channel] = peak;
    sums.sumSq[channel] = sumSq;
    sums.filteredSq[channel] = filteredSq;
}

// Both channels in one pass: the filter recursions are bound by their
// latency, so the two channels' chains run side by side in the two lanes of
// one register. Each lane does exactly the operations of ApplyKWeighting.
void AudioParser::MeasureStereo(const float* left, const float* right, int stride, int frames,
                                BlockSums& sums) {
    StereoPass pass = {};
    for (int c = 0; c < kMaxChannels; ++c) {
        pass.shelf1[c] = shelfState1[c];
        pass.shelf2[c] = shelfState2[c];
        pass.highPass1[c] = highPassState1[c];
        pass.highPass2[c] = highPassState2[c];
    }
    // The rate as ApplyKWeighting receives it, in single precision.
    const float rate = static_cast<float>(fileInfo.samplerate);
    // Interleaved channels lie side by side and are checked in one run.
    const bool finite = stride == 2 && right == left + 1
                            ? AllFinite(left, 2 * static_cast<size_t>(frames))
                            : AllFinite(left, stride, frames) && AllFinite(right, stride, frames);
    const KWeightingSet& k = WeightingFor(static_cast<int>(rate));
    if (finite) {
        RunStereoPass<false>(k, left, right, stride, frames, pass);
    } else {
        RunStereoPass<true>(k, left, right, stride, frames, pass);
    }
    for (int c = 0; c < kMaxChannels; ++c) {
        shelfState1[c] = pass.shelf1[c];
        shelfState2[c] = pass.shelf2[c];
        highPassState1[c] = pass.highPass1[c];
        highPassState2[c] = pass.highPass2[c];
        sums.peak[c] = pass.peak[c];
        sums.sumSq[c] = pass.sumSq[c];
        sums.filteredSq[c] = pass.filteredSq[c];
    }
    sums.crossSum = pass.cross;
    sums.cross = static_cast<float>(pass.cross);
    UpdateMaxPeak(left, stride, frames, 0, pass.peak[0]);
    UpdateMaxPeak(right, stride, frames, 1, pass.peak[1]);
}

// The first sample of the block's peak is the first one that raised the
// running maximum to it.
void AudioParser::UpdateMaxPeak(const float* samples, int stride, int frames, int channel,
                                float blockPeak) {
    if (!(blockPeak > maxPeak[channel])) {
        return;
    }
    int first = 0;
    while (first < frames - 1 && Magnitude(samples[first * stride]) != blockPeak) {
        ++first;
    }
    maxPeak[channel] = blockPeak;
    maxPeakFrame[channel] = framesDone + first;
}

void AudioParser::StoreLevels(int channel, int frames, BlockSums& sums) {
    long double rms = std::sqrt(sums.sumSq[channel] / frames);
    // Compared as stored, so of two equal maxima the earlier block stays.
    if (static_cast<double>(rms) > maxRms[channel]) {
        maxRms[channel] = static_cast<double>(rms);
        maxRmsBlock[channel] = blockIndex;
    }
    float peak = sums.peak[channel];
    if (peak == 0.0f) {
        peak = static_cast<float>(kLevelFloor);
    }
    if (rms == 0.0L) {
        rms = kLevelFloor;
    }
    sums.rms[channel] = rms;
    channelData[channel].peakDb[blockIndex] = ToDb(peak);
    channelData[channel].rmsDb[blockIndex] = ToDb(static_cast<double>(rms));
    windowEnergy[channel] += sums.filteredSq[channel];
    windowSamples += frames;
}

void AudioParser::StoreStereo(const BlockSums& sums) {
    const long double left = sums.rms[0];
    const long double right = sums.rms[1];
    const float larger = static_cast<float>(std::max(left, right));
    const float inverse = 1 / larger;
    // Below single precision's normal range the reciprocal overflows or
    // loses its digits: the quotient is then taken in extended precision.
    const float weight = larger >= FLT_MIN
                             ? static_cast<float>(right * inverse - left * inverse)
                             : static_cast<float>((right - left) / std::max(left, right));
    stereoWeight[blockIndex] = weight;
    stereoWeightSum += weight;

    // A sum of squares is 0 exactly when every sample of the block was.
    soundRead = soundRead || sums.sumSq[0] != 0.0L || sums.sumSq[1] != 0.0L;
    float value;
    if (sums.sumSq[0] != 0.0L && sums.sumSq[1] != 0.0L) {
        const double product =
            static_cast<double>(sums.sumSq[0]) * static_cast<double>(sums.sumSq[1]);
        const float root = static_cast<float>(std::pow(product, 0.5));
        // A root that single precision cannot hold (signals near -800 dB or
        // beyond full scale by far) would give NaN: extended precision then.
        value = root >= FLT_MIN && root <= FLT_MAX
                    ? sums.cross / root
                    : static_cast<float>(sums.crossSum / std::sqrt(sums.sumSq[0] * sums.sumSq[1]));
    } else {
        value = soundRead ? 0.0f : 1.0f;
    }
    correlation[blockIndex] = value;
    correlationSum += value;
}

void AudioParser::CloseLoudnessWindow() {
    if (loudnessCount >= blockCount) {
        return;
    }
    const int frames = windowSamples / fileInfo.channels;
    long double meanSquares = 0.0L;
    for (int c = 0; c < fileInfo.channels; ++c) {
        meanSquares += windowEnergy[c] / frames;
        windowEnergy[c] = 0.0f;
    }
    const float loudness =
        static_cast<float>(10.0L * std::log10(static_cast<double>(meanSquares)) - 0.691L);
    channelData[0].loudDb[loudnessCount] = loudness;
    channelData[1].loudDb[loudnessCount] = loudness;
    ++loudnessCount;
    windowSamples = 0;
    windowBlocks = 1;
}

void AudioParser::ApplyKWeighting(float* samples, float sampleRate, int count, int channel) {
    if (channel < 0 || channel >= kChannelSlots) {
        return;
    }
    const KWeightingSet& k = WeightingFor(static_cast<int>(sampleRate));
    double s1 = shelfState1[channel], s2 = shelfState2[channel];
    double h1 = highPassState1[channel], h2 = highPassState2[channel];
    for (int i = 0; i < count; ++i) {
        const double x = Finite(samples[i]);
        const double y = k.shelf.b0 * x + s1;
        s1 = k.shelf.b1 * x + s2 - k.shelf.a1 * y;
        s2 = k.shelf.b2 * x - k.shelf.a2 * y;
        const double z = k.highPass.b0 * y + h1;
        h1 = k.highPass.b1 * y + h2 - k.highPass.a1 * z;
        h2 = k.highPass.b2 * y - k.highPass.a2 * z;
        samples[i] = static_cast<float>(z);
    }
    shelfState1[channel] = s1;
    shelfState2[channel] = s2;
    highPassState1[channel] = h1;
    highPassState2[channel] = h2;
}

const KWeightingSet& AudioParser::WeightingFor(int sampleRate) {
    if (sampleRate != weightingRate) {
        weighting = KWeighting::ForRate(sampleRate);
        weightingRate = sampleRate;
    }
    return weighting;
}

bool AudioParser::AllocateArrays(int count) {
    FreeArrays();
    if (count <= 0) {
        return true;
    }
    const int channels = std::clamp(fileInfo.channels, 1, kMaxChannels);
    bool complete = true;
    for (int c = 0; c < channels; ++c) {
        channelData[c].peakDb = NewZeroed(count);
        channelData[c].rmsDb = NewZeroed(count);
        complete = complete && channelData[c].peakDb != nullptr && channelData[c].rmsDb != nullptr;
    }
    // Both loudness arrays exist for a one-channel file too.
    for (int c = 0; c < kMaxChannels; ++c) {
        channelData[c].loudDb = NewZeroed(count);
        complete = complete && channelData[c].loudDb != nullptr;
    }
    stereoWeight = NewZeroed(count);
    correlation = NewZeroed(count);
    blockCount = count;
    if (!complete || stereoWeight == nullptr || correlation == nullptr) {
        FreeArrays();
        return false;
    }
    return true;
}

void AudioParser::FreeArrays() {
    for (ChannelArrays& arrays : channelData) {
        delete[] arrays.peakDb;
        delete[] arrays.rmsDb;
        delete[] arrays.loudDb;
        arrays = ChannelArrays();
    }
    delete[] stereoWeight;
    delete[] correlation;
    stereoWeight = nullptr;
    correlation = nullptr;
    blockCount = 0;
}

const wxString& AudioParser::GetFormatText() {
    // The third byte names the major format, the low byte the subtype.
    SF_FORMAT_INFO major = {};
    major.format = fileInfo.format & 0xff0000;
    SF_FORMAT_INFO subtype = {};
    subtype.format = fileInfo.format & 0xff;
    const bool majorKnown = sf_command(nullptr, SFC_GET_FORMAT_INFO, &major, sizeof(major)) == 0;
    const bool subtypeKnown =
        sf_command(nullptr, SFC_GET_FORMAT_INFO, &subtype, sizeof(subtype)) == 0;
    formatText = wxString(majorKnown && major.name != nullptr ? major.name : "", wxConvISO8859_1);
    formatText += ", ";
    formatText +=
        wxString(subtypeKnown && subtype.name != nullptr ? subtype.name : "", wxConvISO8859_1);
    formatText.Trim(false);
    return formatText;
}

wxString AudioParser::GetDurationText() const {
    if (fileInfo.samplerate <= 0 || fileInfo.frames < 0) {
        return "--:--.---";
    }
    const double seconds =
        static_cast<double>(static_cast<long double>(fileInfo.frames) / fileInfo.samplerate);
    if (seconds >= kLongestDuration) {
        return "--:--.---";
    }
    const long long whole = static_cast<long long>(seconds);
    const int ms = static_cast<int>((seconds - whole) * 1000);
    return wxString::Format("%lld:%02lld.%03d", whole / 60, whole % 60, ms);
}

int AudioParser::BlockFrames(int sampleRate, int blockMs) {
    const long double frames = static_cast<long double>(sampleRate) / 1000 * blockMs;
    if (!(frames >= 1.0L) || frames >= static_cast<long double>(kMaxBlockFrames) + 1) {
        return 0;
    }
    return static_cast<int>(frames);
}

void AudioParser::Serialize(wxSerialize& stream) {
    if (stream.writeMode) {
        WriteRecord(stream);
    } else if (!ReadRecord(stream) && stream.IsOk()) {
        // The stream itself was in order (a record outside the limits, or
        // an object that ended early): fail it, so the caller learns.
        stream.ResetState();
    }
}

void AudioParser::WriteRecord(wxSerialize& stream) const {
    stream << static_cast<wxInt64>(fileInfo.frames) << fileInfo.samplerate << fileInfo.channels
           << fileInfo.format << fileInfo.sections << fileInfo.seekable;
    const int channels = std::clamp(fileInfo.channels, 0, kMaxChannels);
    for (int c = 0; c < channels; ++c) {
        stream << maxPeak[c] << maxRms[c] << static_cast<wxInt64>(maxPeakFrame[c])
               << static_cast<wxInt64>(maxRmsBlock[c]);
    }
    stream << static_cast<double>(stereoWeightMean) << static_cast<double>(correlationMean)
           << blockCount << loudnessCount;
    if (blockCount == 0 || channels == 0) {
        return;
    }
    for (const float* array : {stereoWeight, correlation}) {
        for (int i = 0; i < blockCount; ++i) {
            stream << static_cast<double>(array[i]);
        }
    }
    for (int c = 0; c < channels; ++c) {
        const ChannelArrays& arrays = channelData[c];
        for (int i = 0; i < blockCount; ++i) {
            stream << static_cast<double>(arrays.peakDb[i]) << static_cast<double>(arrays.rmsDb[i])
                   << static_cast<double>(arrays.loudDb[i]);
        }
    }
}

// Restores into a fresh engine and takes its results only when the record
// was read whole and within the limits.
bool AudioParser::ReadRecord(wxSerialize& stream) {
    AudioParser fresh;
    SF_INFO& info = fresh.fileInfo;
    if (!ReadCount(stream, info.frames) || !stream.ReadInt(info.samplerate) ||
        !stream.ReadInt(info.channels) || !stream.ReadInt(info.format) ||
        !stream.ReadInt(info.sections) || !stream.ReadInt(info.seekable)) {
        return false;
    }
    if (info.channels < 1 || info.channels > kMaxChannels) {
        return false;
    }
    for (int c = 0; c < info.channels; ++c) {
        if (!stream.ReadDouble(fresh.maxPeak[c]) || !stream.ReadDouble(fresh.maxRms[c]) ||
            !ReadCount(stream, fresh.maxPeakFrame[c]) || !ReadCount(stream, fresh.maxRmsBlock[c])) {
            return false;
        }
    }
    int blocks = 0;
    if (!ReadFloat(stream, fresh.stereoWeightMean) || !ReadFloat(stream, fresh.correlationMean) ||
        !stream.ReadInt(blocks) || !stream.ReadInt(fresh.loudnessCount)) {
        return false;
    }
    if (blocks < 0 || blocks > kMaxRecordBlocks || fresh.loudnessCount < 0 ||
        fresh.loudnessCount > blocks || !fresh.ReadBlockValues(stream, blocks)) {
        return false;
    }
    fresh.analysed = true;
    SwapRecord(fresh);
    return true;
}

// The values are gathered as they arrive, so a count that the stream does
// not back up costs no more memory than the values actually read.
bool AudioParser::ReadBlockValues(wxSerialize& stream, int blocks) {
    const int channels = fileInfo.channels;
    const size_t total = static_cast<size_t>(blocks) * (2 + 3 * channels);
    std::vector<float> values;
    values.reserve(std::min<size_t>(total, 1 << 16));
    float value = 0.0f;
    while (values.size() < total && ReadFloat(stream, value)) {
        values.push_back(value);
    }
    if (values.size() < total || !AllocateArrays(blocks)) {
        return false;
    }
    const float* next = values.data();
    for (float* array : {stereoWeight, correlation}) {
        std::copy_n(next, blocks, array);
        next += blocks;
    }
    for (int c = 0; c < channels; ++c) {
        ChannelArrays& arrays = channelData[c];
        for (int i = 0; i < blocks; ++i) {
            arrays.peakDb[i] = *next++;
            arrays.rmsDb[i] = *next++;
            arrays.loudDb[i] = *next++;
        }
    }
    if (channels == 1) {
        std::copy_n(channelData[0].loudDb, loudnessCount, channelData[1].loudDb);
    }
    return true;
}

// The members the record holds.
void AudioParser::SwapRecord(AudioParser& other) {
    std::swap(fileInfo, other.fileInfo);
    std::swap(analysed, other.analysed);
    std::swap(blockCount, other.blockCount);
    std::swap(loudnessCount, other.loudnessCount);
    std::swap(maxPeak, other.maxPeak);
    std::swap(maxPeakFrame, other.maxPeakFrame);
    std::swap(maxRms, other.maxRms);
    std::swap(maxRmsBlock, other.maxRmsBlock);
    std::swap(stereoWeightMean, other.stereoWeightMean);
    std::swap(correlationMean, other.correlationMean);
    std::swap(channelData, other.channelData);
    std::swap(stereoWeight, other.stereoWeight);
    std::swap(correlation, other.correlation);
}

void AudioParser::SwapResults(AudioParser& other) {
    SwapRecord(other);
    std::swap(framesDone, other.framesDone);
    std::swap(blockIndex, other.blockIndex);
    std::swap(blocksPerWindow, other.blocksPerWindow);
    std::swap(windowBlocks, other.windowBlocks);
    std::swap(windowSamples, other.windowSamples);
    std::swap(windowEnergy, other.windowEnergy);
    std::swap(soundRead, other.soundRead);
    std::swap(shelfState1, other.shelfState1);
    std::swap(shelfState2, other.shelfState2);
    std::swap(highPassState1, other.highPassState1);
    std::swap(highPassState2, other.highPassState2);
}
