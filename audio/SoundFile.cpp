#include "SoundFile.h"

#include <wx/strconv.h>

SoundFile::~SoundFile() {
    Close();
}

bool SoundFile::Open(const wxString& path) {
    Close();
    info = SF_INFO();
    handle = sf_open(FileSystemPath(path).data(), SFM_READ, &info);
    return handle != nullptr;
}

void SoundFile::Close() {
    if (handle != nullptr) {
        sf_close(handle);
        handle = nullptr;
    }
}

bool SoundFile::Rewind() {
    return handle != nullptr && sf_seek(handle, 0, SEEK_SET) == 0;
}

sf_count_t SoundFile::ReadFrames(float* buffer, sf_count_t frames) {
    return handle != nullptr ? sf_readf_float(handle, buffer, frames) : 0;
}

bool SoundFile::Failed() const {
    return handle == nullptr || sf_error(handle) != SF_ERR_NO_ERROR;
}

wxCharBuffer SoundFile::FileSystemPath(const wxString& path) {
    // In the C locale the narrow conversion fails on any non-ASCII
    // character; it must also convert back to the same text to be trusted.
    const wxCharBuffer native = path.mb_str(*wxConvFileName);
    if (native.data() != nullptr && (native.length() > 0 || path.empty()) &&
        wxString(native.data(), *wxConvFileName) == path) {
        return native;
    }
    return path.utf8_str();
}
