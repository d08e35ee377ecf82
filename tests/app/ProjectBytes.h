#pragma once

#include <wx/string.h>
#include <wx/zstream.h>

#include <string>

#include <cstdint>
#include <vector>

#include "ProjectFile.h"

// Helpers of the project file tests: streams as bytes, and projects written
// field by field.
using Bytes = std::vector<uint8_t>;

Bytes Compress(const Bytes& plain, int format = wxZLIB_ZLIB);
Bytes Decompress(const Bytes& compressed);
Bytes ReadFileBytes(const wxString& path);
bool WriteFileBytes(const wxString& path, const Bytes& bytes);
// The engine's record alone, without a stream header.
Bytes RecordBytes(AudioParser& parser);
// Analyses `blocks` blocks of 10 ms of noise at 8 kHz; with `silentStart`
// the first 400 ms are silent, so the first loudness window is minus
// infinity.
void AnalyseNoise(AudioParser& parser, int channels, int blocks, bool silentStart = true);

// A decompressed project written value by value; the defaults make a small
// valid stereo project of 2 blocks.
struct ProjectFields {
    wxString header = "KIV Data File";
    uint32_t version = 1000;
    wxString marker = "x23YktRF_@@@_123456789";
    wxString audioPath = "/audio/take.wav";
    int blockMs = 10;
    int rmsMs = 400;
    int averagingSec = 8;
    int64_t frames = 160;
    int samplerate = 8000;
    int channels = 2;
    int64_t maxPeakFrame = 3;
    int64_t maxRmsBlock = 1;
    int blocks = 2;
    int loudness = 1;
    double value = -6.0;           // every block value
    long long valuesWritten = -1;  // block values written; -1: as many as the counts say
    Bytes tail;                    // raw bytes after the record

    Bytes Plain() const;
};

struct DamagedProject {
    std::string name;
    Bytes file;
    ProjectFile::LoadStatus expected;
};

// Files no reader may take, from the decompressed stereo project of 100
// blocks whose audio path has 8 code units: cut at every section boundary,
// each bound of an analysis violated, garbage and empty files.
std::vector<DamagedProject> DamagedProjects(const Bytes& plain);
// Small files whose length fields announce gigabytes behind them: a path
// text and a record of more blocks than an engine restores.
std::vector<Bytes> ZlibBombs();
