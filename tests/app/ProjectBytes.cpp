#include "ProjectBytes.h"

#include <wx/ffile.h>
#include <wx/mstream.h>

#include <algorithm>

#include "AnalysisFeedback.h"
#include "AudioFixture.h"
#include "AudioParser.h"
#include "wxSerialize.h"

namespace {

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
    wxZlibInputStream zlib(in, wxZLIB_AUTO);
    Bytes plain;
    uint8_t buffer[4096];
    while (zlib.Read(buffer, sizeof buffer).LastRead() > 0) {
        plain.insert(plain.end(), buffer, buffer + zlib.LastRead());
    }
    return plain;
}

Bytes ReadFileBytes(const wxString& path) {
    wxFFile file(path, "rb");
    Bytes bytes(file.IsOpened() ? static_cast<size_t>(file.Length()) : 0);
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        bytes.clear();
    }
    return bytes;
}

bool WriteFileBytes(const wxString& path, const Bytes& bytes) {
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size() &&
           file.Close();
}

Bytes RecordBytes(AudioParser& parser) {
    wxMemoryOutputStream out;
    {
        wxSerialize stream(out, 1, "");
        parser.Serialize(stream);
    }
    const Bytes all = Contents(out);
    return Bytes(all.begin() + 8, all.end());  // after the empty header and the version
}

void AnalyseNoise(AudioParser& parser, int channels, int blocks, bool silentStart) {
    AudioFixture fixture;
    std::vector<float> samples = AudioFixture::Noise(80 * blocks * channels, 7);
    if (silentStart) {
        std::fill_n(samples.begin(), std::min<size_t>(samples.size(), 3200 * channels), 0.0f);
    }
    AnalysisFeedback silent;
    const std::string path = fixture.Write("noise.wav", samples, channels, 8000);
    parser.AnalyseFile(wxString::FromUTF8(path), silent, 10, 400);
}

Bytes ProjectFields::Plain() const {
    wxMemoryOutputStream out;
    {
        wxSerialize s(out, version, header);
        s.WriteString(marker);
        s.WriteString(audioPath);
        s.WriteInt(blockMs);
        s.WriteInt(rmsMs);
        s.WriteInt(averagingSec);
        s << wxInt64(frames) << samplerate << channels << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 1
          << 1;
        for (int c = 0; c < std::clamp(channels, 0, 8); ++c) {
            s << 0.5 << 0.25 << wxInt64(maxPeakFrame) << wxInt64(maxRmsBlock);
        }
        s << 0.0 << 1.0 << blocks << loudness;
        const long long all =
            static_cast<long long>(std::max(blocks, 0)) * (2 + 3 * std::clamp(channels, 0, 8));
        const long long count = valuesWritten < 0 ? std::min(all, 100000LL) : valuesWritten;
        for (long long i = 0; i < count; ++i) {
            s << value;
        }
    }
    Bytes bytes = Contents(out);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}
