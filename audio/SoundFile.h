#pragma once

#include <wx/string.h>

#include "FrameSource.h"

// An audio file opened for reading through libsndfile; closed on destruction.
class SoundFile : public FrameSource {
  public:
    SoundFile() = default;
    ~SoundFile() override;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    bool Open(const wxString& path);
    void Close();
    bool Rewind();
    const SF_INFO& Info() const { return info; }

    sf_count_t ReadFrames(float* buffer, sf_count_t frames) override;
    bool Failed() const override;

    // The path as the file system wants it: the locale's encoding where it
    // can express the path, UTF-8 (the Linux convention) otherwise.
    static wxCharBuffer FileSystemPath(const wxString& path);

  private:
    SNDFILE* handle = nullptr;
    SF_INFO info = {};
};
