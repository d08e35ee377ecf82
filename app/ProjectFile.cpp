#include "ProjectFile.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "AnalysisLimits.h"
#include "BoundedInputStream.h"
#include "GatheringOutputStream.h"
#include "wxSerialize.h"

const wxString ProjectFile::kHeader = "KIV Data File";
const wxString ProjectFile::kMarker = "x23YktRF_@@@_123456789";

namespace {

// The stream goes value by value; zlib takes and gives it in pieces of this,
// small enough that reading ahead of a refused record costs little.
const size_t kPieceBytes = 16 * 1024;

// What the header, the marker and the longest path take; then the three
// ints of the widest size.
const wxUint64 kPathEndBytes =
    (4 + 2 * 13 + 4) + (5 + 2 * 22) + (5 + 2 * ProjectFile::kMaxPathUnits);
const wxUint64 kValuesBytes = 3 * (2 + 8);
// The record of the most blocks restored: its head with ints of the widest
// size, then 2 + 3 * 2 tagged doubles per block.
const wxUint64 kRecordBytes =
    (9 + 5 * 10 + 2 * 40 + 2 * 11 + 2 * 10) + wxUint64(11) * 8 * AudioParser::kMaxRecordBlocks;
const int kTemporaryTries = 100;

// Creates a new, empty file of a short random name in the folder of `path`
// (one built on the target's name could be too long where the target is
// not); empty when none could be made, `code` then the system's reason.
wxString CreateTemporary(const wxString& path, wxFile& file, unsigned long& code) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> letter(0, static_cast<int>(sizeof kLetters) - 2);
    const wxString folder = wxFileName(path).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    code = 0;
    for (int i = 0; i < kTemporaryTries; ++i) {
        wxString name = folder + ".kiv-";
        for (int c = 0; c < 6; ++c) {
            name += kLetters[letter(random)];
        }
        name += ".tmp";
        if (file.Create(name, false, wxS_DEFAULT)) {
            return name;
        }
        code = wxSysErrorCode();
        if (code != EEXIST) {
            break;  // not a name taken: no new file can be made there
        }
    }
    return wxString();
}

wxString Reason(const wxString& what, unsigned long code = wxSysErrorCode()) {
    return code == 0 ? what : what + ": " + wxSysErrorMsgStr(code);
}

// A record and values that an analysis of an audio file can have produced:
// the display divides by every one of them and indexes with the counts.
bool IsConsistent(const ProjectFile::Values& values, const AudioParser& parser) {
    const SF_INFO& info = parser.fileInfo;
    const auto inRange = [](int value, int maximum) { return value >= 1 && value <= maximum; };
    if (!inRange(values.blockMs, kMaxBlockMs) || !inRange(values.rmsMs, kMaxRmsMs) ||
        !inRange(values.averagingSec, kMaxAveragingSec) || info.samplerate <= 0 ||
        info.channels < 1 || info.channels > 2 || info.frames < 0) {
        return false;
    }
    const int blockFrames = AudioParser::BlockFrames(info.samplerate, values.blockMs);
    if (blockFrames < 1) {
        return false;
    }
    const sf_count_t blocks = info.frames / blockFrames + (info.frames % blockFrames != 0 ? 1 : 0);
    const sf_count_t shown = std::max(parser.blockCount, 1);
    if (parser.blockCount < 0 || parser.blockCount > blocks || parser.loudnessCount < 0 ||
        parser.loudnessCount > parser.blockCount) {
        return false;
    }
    for (int c = 0; c < info.channels; ++c) {
        if (parser.maxPeakFrame[c] < 0 || parser.maxPeakFrame[c] >= shown * blockFrames ||
            parser.maxRmsBlock[c] < 0 || parser.maxRmsBlock[c] >= shown) {
            return false;
        }
    }
    return true;
}

// Nothing follows the record, and the zlib or gzip checksum behind it holds:
// a damaged byte inside the values shows only there. Asked of the buffer
// first (what it read ahead), then of the zlib stream, which the bound may
// have stopped short of its end.
bool EndsAfterRecord(wxInputStream& in) {
    char extra;
    in.Read(&extra, 1);
    return in.LastRead() == 0 && in.GetLastError() == wxSTREAM_EOF;
}

}  // namespace

bool ProjectFile::Save(const wxString& path, const Values& values, AudioParser& parser,
                       wxString& reason) {
    // A project the reader would refuse must not replace one that loads.
    if (parser.blockCount > AudioParser::kMaxRecordBlocks) {
        reason = wxString::Format("The analysis has %d blocks, more than a project holds (%d)",
                                  parser.blockCount, AudioParser::kMaxRecordBlocks);
        return false;
    }
    wxLogNull quiet;
    wxFile file;
    unsigned long code = 0;
    const wxString temporary = CreateTemporary(path, file, code);
    if (temporary.empty()) {
        reason = Reason("The temporary file could not be created", code);
        return false;
    }
    bool written;
    {
        wxFileOutputStream out(file);
        written = Write(out, values, parser) && file.Flush();
    }
    written = file.Close() && written;
    if (!written) {
        reason = Reason("The file could not be written completely");
    } else if (!wxRenameFile(temporary, path, true)) {
        reason = Reason("The file could not replace the old one");
        written = false;
    }
    if (!written) {
        wxRemoveFile(temporary);
    }
    return written;
}

bool ProjectFile::Write(wxOutputStream& out, const Values& values, AudioParser& parser) {
    wxZlibOutputStream zlib(out, wxZ_DEFAULT_COMPRESSION, wxZLIB_ZLIB);
    GatheringOutputStream gathering(zlib, kPieceBytes);
    bool complete;
    {
        wxSerialize stream(gathering, kVersion, kHeader);
        stream.WriteString(kMarker);
        stream.WriteString(values.audioPath);
        stream.WriteInt(values.blockMs);
        stream.WriteInt(values.rmsMs);
        stream.WriteInt(values.averagingSec);
        parser.Serialize(stream);
        complete = stream.IsOk();
    }
    complete = gathering.Flush() && complete;
    return zlib.Close() && complete && out.IsOk();
}

ProjectFile::LoadStatus ProjectFile::Load(const wxString& path) {
    if (!wxFileName::FileExists(path)) {
        return kNotProject;
    }
    wxLogNull quiet;
    wxFileInputStream file(path);
    if (!file.IsOk()) {
        return kNotProject;
    }
    return Read(file);
}

ProjectFile::LoadStatus ProjectFile::Read(wxInputStream& compressed) {
    wxLogNull quiet;
    wxZlibInputStream zlib(compressed, wxZLIB_AUTO);
    BoundedInputStream bounded(zlib, kPathEndBytes);
    wxBufferedInputStream buffered(bounded, kPieceBytes);
    wxSerialize stream(buffered, kVersion, kHeader);
    if (!stream.IsOk()) {
        return kNotProject;
    }
    wxString marker;
    stream.ReadString(marker);
    if (marker != kMarker) {
        return kWrongMarker;
    }
    Values read;
    if (!stream.ReadString(read.audioPath)) {
        return kDamaged;
    }
    bounded.Allow(kValuesBytes);
    if (!stream.ReadInt(read.blockMs) || !stream.ReadInt(read.rmsMs) ||
        !stream.ReadInt(read.averagingSec)) {
        return kDamaged;
    }
    bounded.Allow(kRecordBytes);
    AudioParser fresh;
    fresh.Serialize(stream);
    if (!stream.IsOk() || !fresh.analysed || !IsConsistent(read, fresh) ||
        !EndsAfterRecord(buffered) || !EndsAfterRecord(zlib)) {
        return kDamaged;
    }
    values = read;
    parser.SwapRecord(fresh);
    return kLoaded;
}
