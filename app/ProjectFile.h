#pragma once

#include <wx/stream.h>
#include <wx/string.h>

#include "AudioParser.h"

// A project file: a zlib stream around a serialisation stream that holds the
// file-kind marker, the audio path, the three analysis values and the
// engine's results record. No window code, so its tests need no display.
class ProjectFile {
  public:
    static constexpr wxUint32 kVersion = 1000;
    static const wxString kHeader;
    static const wxString kMarker;
    // Longest audio path read (the longest path a desktop allows, in UTF-16
    // code units).
    static constexpr int kMaxPathUnits = 32767;

    // The analysis values kept beside the record.
    struct Values {
        wxString audioPath;
        int blockMs = 0;
        int rmsMs = 0;
        int averagingSec = 0;
    };

    enum LoadStatus {
        kLoaded,
        kNotProject,   // missing, unreadable, another header or a newer version
        kWrongMarker,  // a serialisation stream of another kind
        kDamaged,      // cut off, broken or outside the limits of an analysis
    };

    // Writes a temporary file beside `path` and renames it over `path` only
    // when every byte went out, so a failure keeps the old file. Results of
    // more blocks than Load accepts are refused. On failure `reason` says
    // what went wrong.
    static bool Save(const wxString& path, const Values& values, AudioParser& parser,
                     wxString& reason);
    // The compressed project onto `out`; false when a stream failed.
    static bool Write(wxOutputStream& out, const Values& values, AudioParser& parser);

    // Reads a project into `values` and `parser`; both stay as they were
    // unless the whole file was accepted.
    LoadStatus Load(const wxString& path);
    // The same from a zlib or gzip stream.
    LoadStatus Read(wxInputStream& compressed);

    Values values;
    AudioParser parser;
};
