// Fuzz entry of the project reader: the bytes as a project file, or
// compressed first so that the fuzzer mutates the decompressed layout.
// Crashes, sanitizer reports, toolkit assertions and a loaded project that
// breaks the display's limits or does not survive a save all abort.
#include <wx/mstream.h>

#include <cstdlib>

#include "AnalysisLimits.h"
#include "ProjectBytes.h"
#include "ProjectFile.h"
#include "ProjectFuzz.h"

namespace {

ProjectFile::LoadStatus ReadBytes(ProjectFile& project, const Bytes& file) {
    wxMemoryInputStream in(file.data(), file.size());
    return project.Read(in);
}

// Reads every value the display reads, so that the sanitizers see any
// array that is shorter than its count.
float Touch(const AudioParser& parser) {
    const int blocks = parser.blockCount;
    float sum = 0.0f;
    for (int i = 0; i < blocks; ++i) {
        for (int c = 0; c < parser.fileInfo.channels; ++c) {
            sum += parser.channelData[c].peakDb[i] + parser.channelData[c].rmsDb[i];
        }
        sum += parser.stereoWeight[i] + parser.correlation[i];
    }
    for (int i = 0; i < parser.loudnessCount; ++i) {
        sum += parser.channelData[0].loudDb[i] + parser.channelData[1].loudDb[i];
    }
    return sum;
}

void CheckLoaded(ProjectFile& project) {
    const AudioParser& parser = project.parser;
    const ProjectFile::Values& values = project.values;
    FuzzCheck(parser.analysed);
    FuzzCheck(parser.fileInfo.channels == 1 || parser.fileInfo.channels == 2);
    const int frames = AudioParser::BlockFrames(parser.fileInfo.samplerate, values.blockMs);
    FuzzCheck(values.blockMs > 0 && values.blockMs <= kMaxBlockMs && frames >= 1);
    FuzzCheck(values.rmsMs > 0 && values.rmsMs <= kMaxRmsMs);
    FuzzCheck(values.averagingSec > 0 && values.averagingSec <= kMaxAveragingSec);
    // The display's averaging half width and loudness step.
    FuzzCheck((values.averagingSec * 1000 / values.rmsMs) / 2 >= 0 &&
              values.rmsMs / values.blockMs >= 0);
    FuzzCheck(parser.blockCount >= 0 && parser.blockCount <= AudioParser::kMaxRecordBlocks);
    FuzzCheck(parser.loudnessCount >= 0 && parser.loudnessCount <= parser.blockCount);
    FuzzCheck(static_cast<sf_count_t>(parser.blockCount - 1) * frames < parser.fileInfo.frames ||
              parser.blockCount == 0);
    const sf_count_t shown = std::max(parser.blockCount, 1);
    for (int c = 0; c < parser.fileInfo.channels; ++c) {
        FuzzCheck(parser.maxRmsBlock[c] >= 0 && parser.maxRmsBlock[c] < shown);
        FuzzCheck(parser.maxPeakFrame[c] >= 0 && parser.maxPeakFrame[c] < shown * frames);
    }
    volatile float sink = Touch(parser);
    (void)sink;
    // Saved and loaded again, it is the same project.
    wxMemoryOutputStream out;
    FuzzCheck(ProjectFile::Write(out, values, project.parser));
    Bytes saved(out.GetSize());
    out.CopyTo(saved.data(), saved.size());
    ProjectFile again;
    FuzzCheck(ReadBytes(again, saved) == ProjectFile::kLoaded);
    FuzzCheck(again.values.audioPath == values.audioPath &&
              again.values.blockMs == values.blockMs && again.values.rmsMs == values.rmsMs &&
              again.values.averagingSec == values.averagingSec);
    FuzzCheck(RecordBytes(again.parser) == RecordBytes(project.parser));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const Bytes body(data + 1, data + size);
    const Bytes file = data[0] & kProjectFuzzRaw
                           ? body
                           : Compress(body, data[0] & kProjectFuzzGzip ? wxZLIB_GZIP : wxZLIB_ZLIB);
    ProjectFile project;
    const ProjectFile::LoadStatus status = ReadBytes(project, file);
    FuzzCheck(status == ProjectFile::kLoaded || status == ProjectFile::kNotProject ||
              status == ProjectFile::kWrongMarker || status == ProjectFile::kDamaged);
    if (status == ProjectFile::kLoaded) {
        CheckLoaded(project);
    } else {
        // A rejected file leaves nothing behind.
        FuzzCheck(!project.parser.analysed && project.parser.blockCount == 0 &&
                  project.parser.stereoWeight == nullptr && project.values.audioPath.empty() &&
                  project.values.blockMs == 0);
    }
    return 0;
}
