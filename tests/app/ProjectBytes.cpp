/*
 * Turns project streams into byte vectors the tests can slice and compare: zlib compression and
 * decompression through wx streams, whole-file reads and writes, and an engine's serialized
 * record. ProjectFields::Plain writes a decompressed project value by value through wxSerialize,
 * so one field can be set out of range while the rest stay valid. DamagedProjects and ZlibBombs
 * build on Plain and Compress to produce rejected inputs, each paired with the load status a
 * reader must return.
 */
#include "ProjectBytes.h"

#include <wx/ffile.h>
#include <wx/mstream.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "AnalysisFeedback.h"
#include "AnalysisLimits.h"
#include "AudioFixture.h"
#include "AudioParser.h"
#include "wxSerialize.h"

namespace {

// Copies everything written so far; the copy is skipped on empty output because data() of an empty
// vector may be null.
Bytes Contents(const wxMemoryOutputStream& out) {
    Bytes bytes(out.GetSize());
    if (!bytes.empty()) {
        out.CopyTo(bytes.data(), bytes.size());
    }
    return bytes;
}

}  // namespace

Bytes Compress(const Bytes& plain, int format) {
    wxMemoryOutputStream out;
    {
        wxZlibOutputStream zlib(out, wxZ_DEFAULT_COMPRESSION, format);
        zlib.Write(plain.data(), plain.size());
        zlib.Close();
    }
    return Contents(out);
}

Bytes Decompress(const Bytes& compressed) {
    wxMemoryInputStream in(compressed.data(), compressed.size());
    // wxZLIB_AUTO accepts both zlib and gzip, so the gzip variants decompress through this same
    // call.
    wxZlibInputStream zlib(in, wxZLIB_AUTO);
    Bytes plain;
    uint8_t buffer[4096];
    // Stops at the first read that yields nothing, at the stream's end or on damage, so a broken
    // input gives only the bytes before the damage.
    while (zlib.Read(buffer, sizeof buffer).LastRead() > 0) {
        plain.insert(plain.end(), buffer, buffer + zlib.LastRead());
    }
    return plain;
}

Bytes ReadFileBytes(const wxString& path) {
    wxFFile file(path, "rb");
    // A file that cannot be opened or is empty gives no bytes, and a short read also empties the
    // result, so callers cannot tell these cases apart.
    Bytes bytes(file.IsOpened() ? static_cast<size_t>(file.Length()) : 0);
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        bytes.clear();
    }
    return bytes;
}

bool WriteFileBytes(const wxString& path, const Bytes& bytes) {
    wxFFile file(path, "wb");
    // Close is part of the result so a failure to flush the last bytes also gives false; the &&
    // chain stops at the first failure.
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size() &&
           file.Close();
}

Bytes RecordBytes(AudioParser& parser) {
    wxMemoryOutputStream out;
    {
        // Version 1 with an empty header puts 4 bytes of header length 0 and 4 bytes of version
        // before the record; the scope flushes the serializer before Contents.
        wxSerialize stream(out, 1, "");
        parser.Serialize(stream);
    }
    const Bytes all = Contents(out);
    return Bytes(all.begin() + 8, all.end());  // after the empty header and the version
}

void AnalyseNoise(AudioParser& parser, int channels, int blocks, bool silentStart) {
    AudioFixture fixture;
    // 80 frames per block is 10 ms at 8000 Hz, matching the block length of 10 passed to
    // AnalyseFile; samples interleave all channels.
    std::vector<float> samples = AudioFixture::Noise(80 * blocks * channels, 7);
    if (silentStart) {
        // 3200 frames is 400 ms at 8 kHz, the loudness window passed below; min keeps the fill
        // inside short sample vectors.
        std::fill_n(samples.begin(), std::min<size_t>(samples.size(), 3200 * channels), 0.0f);
    }
    AnalysisFeedback silent;
    const std::string path = fixture.Write("noise.wav", samples, channels, 8000);
    parser.AnalyseFile(wxString::FromUTF8(path), silent, 10, 400);
}

Bytes ProjectFields::Plain() const {
    wxMemoryOutputStream out;
    {
        // Writes the fields in the order the reader expects: header and version, marker, audio
        // path, the three analysis values, then the engine record.
        wxSerialize s(out, version, header);
        s.WriteString(marker);
        s.WriteString(audioPath);
        s.WriteInt(blockMs);
        s.WriteInt(rmsMs);
        s.WriteInt(averagingSec);
        // The record opens with length, sample rate, channel count and format, followed by two
        // ints of 1.
        s << wxInt64(frames) << samplerate << channels << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 1
          << 1;
        // Channels are clamped to 0..8 only for the loops, so a negative or large count is still
        // written raw while the rows written stay bounded.
        for (int c = 0; c < std::clamp(channels, 0, 8); ++c) {
            s << 0.5 << 0.25 << wxInt64(maxPeakFrame) << wxInt64(maxRmsBlock);
        }
        s << 0.0 << 1.0 << blocks << loudness;
        // Each block holds 2 + 3 × channels values; with the defaults that is 2 × (2 + 3 × 2) = 16
        // values.
        const long long all =
            static_cast<long long>(std::max(blocks, 0)) * (2 + 3 * std::clamp(channels, 0, 8));
        // When the counts are honoured, at most 100000 values are written so a huge announced
        // block count stays small on disk; a set valuesWritten overrides the count to make the
        // record short or long.
        const long long count = valuesWritten < 0 ? std::min(all, 100000LL) : valuesWritten;
        for (long long i = 0; i < count; ++i) {
            s << value;
        }
    }
    Bytes bytes = Contents(out);
    // tail is appended after the serializer has finished, so it can put bytes where the serializer
    // would never write them.
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

std::vector<DamagedProject> DamagedProjects(const Bytes& plain) {
    std::vector<DamagedProject> cases;
    // Cut at every section boundary: header, marker, path, the three values
    // and every row of the record.
    const size_t cuts[] = {0,   4,   30,  34,  35,  39,  83,  84,  88,   104,  110,  116, 122,
                           131, 161, 201, 241, 252, 263, 269, 275, 1375, 2475, 5775, 9074};
    for (size_t cut : cuts) {
        // Cuts before offset 34 leave header or version incomplete, cuts before 83 leave the
        // marker incomplete, and from the audio path on every cut is damage; cut 9074 drops only
        // the final byte of the 9075-byte stereo project.
        const ProjectFile::LoadStatus expected = cut < 34   ? ProjectFile::kNotProject
                                                 : cut < 83 ? ProjectFile::kWrongMarker
                                                            : ProjectFile::kDamaged;
        cases.push_back({"cut at " + std::to_string(cut),
                         Compress(Bytes(plain.begin(), plain.begin() + cut)), expected});
    }
    const Bytes whole = Compress(plain);
    cases.push_back({"compressed stream cut in half",
                     Bytes(whole.begin(), whole.begin() + whole.size() / 2),
                     ProjectFile::kDamaged});
    Bytes flipped = whole;
    // A byte a third of the way in lies in the deflate data, between the two-byte zlib header and
    // the four-byte checksum.
    flipped[whole.size() / 3] ^= 0x55;
    cases.push_back({"compressed stream with a broken byte", flipped, ProjectFile::kDamaged});
    Bytes wrongChecksum = whole;
    // A zlib stream ends with its Adler-32 checksum, so flipping the last byte breaks only the
    // checksum.
    wrongChecksum.back() ^= 0x01;
    cases.push_back({"zlib checksum wrong", wrongChecksum, ProjectFile::kDamaged});
    Bytes wrongCrc = Compress(plain, wxZLIB_GZIP);
    // A gzip stream ends with CRC-32 and length, four bytes each, so size - 8 is the first byte of
    // the CRC.
    wrongCrc[wrongCrc.size() - 8] ^= 0x01;
    cases.push_back({"gzip checksum wrong", wrongCrc, ProjectFile::kDamaged});
    Bytes behind = plain;
    // A complete record followed by one extra byte: a reader must require the stream to end where
    // the record ends.
    behind.push_back(0x00);
    cases.push_back({"a byte behind the record", Compress(behind), ProjectFile::kDamaged});

    // Each entry starts from the valid defaults and breaks one rule; where another check would
    // fail first, the lambda also moves that field, as frames = 1 << 30 keeps two very long blocks
    // inside the file's length.
    const std::pair<const char*, std::function<void(ProjectFields&)>> bounds[] = {
        {"no channels", [](ProjectFields& f) { f.channels = 0; }},
        {"three channels", [](ProjectFields& f) { f.channels = 3; }},
        {"sample rate 0", [](ProjectFields& f) { f.samplerate = 0; }},
        {"negative sample rate and block length",
         [](ProjectFields& f) { f.samplerate = -8000, f.blockMs = -10; }},
        {"less than a frame per block", [](ProjectFields& f) { f.samplerate = 50; }},
        {"block length 0", [](ProjectFields& f) { f.blockMs = 0; }},
        {"negative block length", [](ProjectFields& f) { f.blockMs = -10; }},
        {"block beyond the engine's buffer", [](ProjectFields& f) { f.blockMs = 1 << 30; }},
        {"loudness window 0", [](ProjectFields& f) { f.rmsMs = 0; }},
        {"negative loudness window", [](ProjectFields& f) { f.rmsMs = -400; }},
        {"negative averaging", [](ProjectFields& f) { f.averagingSec = -1; }},
        {"averaging 0", [](ProjectFields& f) { f.averagingSec = 0; }},
        {"averaging beyond the limit",
         [](ProjectFields& f) { f.averagingSec = kMaxAveragingSec + 1; }},
        {"loudness window beyond the limit", [](ProjectFields& f) { f.rmsMs = kMaxRmsMs + 1; }},
        {"block beyond the limit",
         [](ProjectFields& f) { f.blockMs = kMaxBlockMs + 1, f.frames = 1 << 30; }},
        {"averaging overflowing", [](ProjectFields& f) { f.averagingSec = INT_MAX; }},
        {"negative loudness count", [](ProjectFields& f) { f.loudness = -1; }},
        {"more loudness values than blocks", [](ProjectFields& f) { f.loudness = 3; }},
        {"negative block count", [](ProjectFields& f) { f.blocks = -1; }},
        {"more blocks than the file's length", [](ProjectFields& f) { f.frames = 80; }},
        {"negative length", [](ProjectFields& f) { f.frames = -1; }},
        {"peak before the file", [](ProjectFields& f) { f.maxPeakFrame = -1; }},
        {"peak after the blocks", [](ProjectFields& f) { f.maxPeakFrame = 160; }},
        {"RMS maximum before the file", [](ProjectFields& f) { f.maxRmsBlock = -1; }},
        {"RMS maximum after the blocks", [](ProjectFields& f) { f.maxRmsBlock = 2; }},
        {"too few values", [](ProjectFields& f) { f.valuesWritten = 5; }},
        {"stream out of order after the record",
         [](ProjectFields& f) { f.valuesWritten = 15, f.tail = {0x69, 0x04, 0, 0, 0, 0}; }},
        {"an object inside the record",
         [](ProjectFields& f) { f.valuesWritten = 10, f.tail = {0x3C}; }},
        {"path beyond the longest",
         [](ProjectFields& f) { f.audioPath = wxString('a', ProjectFile::kMaxPathUnits + 1); }},
        {"more blocks than an engine restores",
         [](ProjectFields& f) {
             // INT64_MAX frames keeps the length from being the failing rule, and only 100 values
             // are written so the file stays small while announcing too many blocks.
             f.blocks = AudioParser::kMaxRecordBlocks + 1, f.frames = INT64_MAX,
             f.valuesWritten = 100;
         }},
        {"another marker", [](ProjectFields& f) { f.marker = "x23YktRF_@@@_12345678X"; }},
        {"another header", [](ProjectFields& f) { f.header = "KIV Data Filf"; }},
        {"newer version", [](ProjectFields& f) { f.version = 1001; }},
    };
    for (const auto& [name, change] : bounds) {
        ProjectFields fields;
        change(fields);
        const std::string text = name;
        // The status is chosen by the case name: a foreign marker is kWrongMarker, a foreign
        // header or newer version is not a project, every other broken bound is damage.
        const ProjectFile::LoadStatus expected =
            text == "another marker"                              ? ProjectFile::kWrongMarker
            : text == "another header" || text == "newer version" ? ProjectFile::kNotProject
                                                                  : ProjectFile::kDamaged;
        cases.push_back({text, Compress(fields.Plain()), expected});
    }
    // A fixed seed keeps the garbage identical across runs; each byte is the low 8 bits of a
    // 32-bit draw.
    std::mt19937 random(3);
    Bytes garbage(4096);
    for (uint8_t& b : garbage) {
        b = static_cast<uint8_t>(random());
    }
    // Raw garbage is not a zlib stream, and compressed garbage decompresses but lacks the header,
    // so both must be reported as not a project.
    cases.push_back({"garbage", garbage, ProjectFile::kNotProject});
    cases.push_back({"compressed garbage", Compress(garbage), ProjectFile::kNotProject});
    cases.push_back({"empty file", {}, ProjectFile::kNotProject});
    // An empty compressed stream is a valid zlib stream with no content, and counts as no project,
    // like an empty file.
    cases.push_back({"empty compressed stream", Compress({}), ProjectFile::kNotProject});

    return cases;
}

std::vector<Bytes> ZlibBombs() {
    ProjectFields fields;
    const Bytes valid = fields.Plain();
    // A path announcing four billion code units, and 128 MiB of them.
    Bytes pathBomb(valid.begin(), valid.begin() + 83);
    // The byte that opens every text in the layout, followed by the largest 32-bit length.
    pathBomb.insert(pathBomb.end(), {0x73, 0xFF, 0xFF, 0xFF, 0xFF});
    wxMemoryOutputStream compressed;
    {
        // Compressed directly instead of through Compress so the 128 MiB of units are never held
        // in memory at once; one repeated byte compresses to a small fraction of that.
        wxZlibOutputStream zlib(compressed, wxZ_DEFAULT_COMPRESSION, wxZLIB_ZLIB);
        zlib.Write(pathBomb.data(), pathBomb.size());
        const Bytes units(1 << 20, 0x41);
        for (int i = 0; i < 128; ++i) {
            zlib.Write(units.data(), units.size());
        }
        zlib.Close();
    }
    Bytes bomb(compressed.GetSize());
    compressed.CopyTo(bomb.data(), bomb.size());
    // A record announcing more blocks than an engine restores, with
    // incompressible values behind it.
    fields.blocks = AudioParser::kMaxRecordBlocks + 1;
    fields.frames = INT64_MAX;
    // Plain writes no values here; the loop below appends them instead.
    fields.valuesWritten = 0;
    Bytes recordBomb = fields.Plain();
    std::mt19937 random(5);
    // 100000 values of 11 bytes each, the size a block value takes in the layout, with 10 random
    // bytes apiece so the 1.1 MB do not compress and the file stays above 100000 bytes.
    for (int i = 0; i < 100000; ++i) {
        recordBomb.push_back(0x64);
        for (int b = 0; b < 10; ++b) {
            recordBomb.push_back(static_cast<uint8_t>(random()));
        }
    }
    return {bomb, Compress(recordBomb)};
}
