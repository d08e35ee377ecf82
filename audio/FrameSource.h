#pragma once

#include <sndfile.h>

// Where the analysis reads its interleaved frames from.
class FrameSource {
  public:
    virtual ~FrameSource() = default;

    // Reads up to `frames` frames into `buffer`; 0 at the end or on an error.
    virtual sf_count_t ReadFrames(float* buffer, sf_count_t frames) = 0;
    // A read failed (as opposed to the input having ended).
    virtual bool Failed() const = 0;
};
