// Writes the starting seeds of the project fuzz corpus into the folder
// given: saved analyses and hand-made projects at the limits.
#include <wx/mstream.h>

#include <functional>

#include "ProjectBytes.h"
#include "ProjectFile.h"
#include "ProjectFuzz.h"

namespace {

// Analyses noise into the given channels and blocks, sets fixed analysis values and an audio path,
// and returns the bytes exactly as ProjectFile::Write saves them; WriteSeeds decompresses them for
// the seeds that the fuzz entry compresses again itself.
Bytes Saved(int channels, int blocks) {
    ProjectFile project;
    AnalyseNoise(project.parser, channels, blocks, false);
    project.values.audioPath = "/music/take 1.wav";
    project.values.blockMs = 10;
    project.values.rmsMs = 400;
    project.values.averagingSec = 8;
    wxMemoryOutputStream out;
    ProjectFile::Write(out, project.values, project.parser);
    Bytes file(out.GetSize());
    out.CopyTo(file.data(), file.size());
    return file;
}

// Starts from the default ProjectFields, lets the caller change some of them, and returns the
// plain, uncompressed layout built from them.
Bytes Fields(const std::function<void(ProjectFields&)>& change) {
    ProjectFields fields;
    change(fields);
    return fields.Plain();
}

// Puts the flags byte first, because the fuzz entry reads it as data[0] and treats the rest as the
// body.
bool WriteSeed(const wxString& folder, const wxString& name, uint8_t flags, const Bytes& body) {
    Bytes data = {flags};
    data.insert(data.end(), body.begin(), body.end());
    return WriteFuzzSeed(folder, name, data.data(), data.size());
}

// The && chain stops at the first seed that fails to write and then returns false.
bool WriteSeeds(const wxString& folder) {
    const Bytes stereo = Saved(2, 12);
    const Bytes mono = Saved(1, 9);
    // Flags 0 make the fuzz entry compress the body with zlib, and kProjectFuzzGzip makes it use
    // gzip, so those bodies are decompressed here; kProjectFuzzRaw keeps the saved file as it is.
    return WriteSeed(folder, "stereo", 0, Decompress(stereo)) &&
           WriteSeed(folder, "mono", 0, Decompress(mono)) &&
           WriteSeed(folder, "stereo-file", kProjectFuzzRaw, stereo) &&
           WriteSeed(folder, "mono-gzip", kProjectFuzzGzip, Decompress(mono)) &&
           WriteSeed(folder, "hand-made", 0, Fields([](ProjectFields&) {})) &&
           WriteSeed(folder, "no-blocks", 0, Fields([](ProjectFields& f) {
                         // Zero blocks with zero maximum indices still pass CheckLoaded, whose
                         // bounds use std::max(blockCount, 1).
                         f.blocks = f.loudness = 0;
                         f.maxPeakFrame = f.maxRmsBlock = 0;
                     })) &&
           WriteSeed(folder, "odd-values", 0, Fields([](ProjectFields& f) {
                         // An averagingSec of 0 lies outside the range CheckLoaded accepts, so a
                         // file built from these fields must be rejected or fail the fuzz checks.
                         f.blockMs = 25;
                         f.frames = 400;
                         f.averagingSec = 0;
                         f.version = 999;
                     })) &&
           WriteSeed(folder, "other-marker", 0,
                     Fields([](ProjectFields& f) { f.marker = "x23YktRF_@@@_12345678X"; }));
}

}  // namespace

// WriteFuzzSeeds takes the command-line arguments and calls WriteSeeds with the folder to write
// into.
int main(int argc, char** argv) {
    return WriteFuzzSeeds(argc, argv, WriteSeeds);
}
