#pragma once

#include <sndfile.h>
#include <wx/object.h>
#include <wx/string.h>

#include <vector>

#include "KWeighting.h"
#include "SerialObject.h"

class AnalysisFeedback;
class FrameSource;
class wxGauge;
class wxSerialize;

// Per-block results of one channel.
struct ChannelArrays {
    float* peakDb = nullptr;  // block peak in dB
    float* rmsDb = nullptr;   // block RMS in dB
    float* loudDb = nullptr;  // loudness values (channels 0 and 1 only)
};

// Analysis engine and results record of one audio file. The members are
// public: the main window, its display and its printout read them directly.
class AudioParser : public SerialObject {
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(AudioParser);

  public:
    static constexpr int kChannelSlots = 8;
    // Blocks a restored record may hold (46 hours of 10 ms blocks): a
    // record claiming more is refused before its values are read.
    static constexpr int kMaxRecordBlocks = 1 << 24;

    AudioParser();
    ~AudioParser() override;

    // Analyses a WAV or AIFF file of one or two channels into blocks of
    // `blockMs` and loudness windows of `windowMs`: 0 on success, -1 on
    // failure, which keeps the previous results. With a busy cursor, the
    // gauge (may be null) and the refusal message; in the GUI library.
    int AnalyseFile(const wxString& path, wxGauge* gauge, int blockMs, int windowMs);
    // The same with the feedback given by the caller.
    int AnalyseFile(const wxString& path, AnalysisFeedback& feedback, int blockMs, int windowMs);
    // Analyses the frames `source` delivers as a file described by `info`.
    int AnalyseFrames(FrameSource& source, const SF_INFO& info, AnalysisFeedback& feedback,
                      int blockMs, int windowMs);

    void AnalyseBlock(float* const* samples, int channels, int frames, int count);
    void ApplyKWeighting(float* samples, float sampleRate, int count, int channel);

    // Creates zeroed per-block arrays for the channel count of `fileInfo`;
    // false when memory is exhausted (no arrays are then held).
    bool AllocateArrays(int count);
    void FreeArrays();

    // "<major format>, <subtype>"; the text belongs to this engine.
    const wxString& GetFormatText();
    // "%d:%02d.%03d"; "--:--.---" when the file information allows no time.
    wxString GetDurationText() const;

    // Frames per block at a sample rate; 0 when a block would hold no
    // frames or more than the engine buffers.
    static int BlockFrames(int sampleRate, int blockMs);

    // Writes the results record to a writing stream, or restores it from a
    // reading one. A record that is cut off or outside the engine's limits
    // fails the stream and keeps the current results.
    void Serialize(wxSerialize& stream) override;
    // Exchanges the members the record holds with another engine's.
    void SwapRecord(AudioParser& other);

    SF_INFO fileInfo;
    bool analysed;
    int blockCount;
    sf_count_t framesDone;
    int blockIndex;
    int blocksPerWindow;
    int windowBlocks;
    int loudnessCount;
    int windowSamples;
    double maxPeak[kChannelSlots];
    sf_count_t maxPeakFrame[kChannelSlots];
    double maxRms[kChannelSlots];
    sf_count_t maxRmsBlock[kChannelSlots];
    float stereoWeightMean;
    float correlationMean;
    float windowEnergy[kChannelSlots];
    ChannelArrays channelData[kChannelSlots];
    float* stereoWeight;
    float* correlation;
    double shelfState1[kChannelSlots];
    double shelfState2[kChannelSlots];
    double highPassState1[kChannelSlots];
    double highPassState2[kChannelSlots];

  private:
    struct BlockSums;

    void StartAnalysis(const SF_INFO& info);
    void ReadBlocks(FrameSource& source, AnalysisFeedback& feedback, int blockFrames);
    void EndAnalysis();
    void AnalyseSamples(const float* const* samples, int stride, int channels, int frames,
                        int count);
    void MeasureChannel(const float* samples, int frames, int channel, BlockSums& sums);
    void MeasureStereo(const float* left, const float* right, int stride, int frames,
                       BlockSums& sums);
    void UpdateMaxPeak(const float* samples, int stride, int frames, int channel, float blockPeak);
    void StoreLevels(int channel, int frames, BlockSums& sums);
    void StoreStereo(const BlockSums& sums);
    void CloseLoudnessWindow();
    const KWeightingSet& WeightingFor(int sampleRate);
    void WriteRecord(wxSerialize& stream) const;
    bool ReadRecord(wxSerialize& stream);
    bool ReadBlockValues(wxSerialize& stream, int blocks);
    void SwapResults(AudioParser& other);

    // The block values summed for the two means: in single precision the sum
    // of a long file loses the small terms.
    double stereoWeightSum = 0.0;
    double correlationSum = 0.0;
    // Whether a sample other than 0 has been read on either channel, a
    // non-finite one counting as 0 as in the sums: `maxPeak` is infinite
    // after one and cannot tell.
    bool soundRead = false;
    wxString formatText;
    int weightingRate = 0;
    KWeightingSet weighting = {};
    std::vector<float> scratch;
};
