#pragma once

#include <wx/stream.h>

#include <vector>

// Gathers small writes and hands them on in pieces of `pieceBytes`, so a
// destination with a cost per call (zlib) sees few calls. Unlike
// wxBufferedOutputStream it never syncs its destination: a sync of a zlib
// stream ends a deflate block and so changes the compressed bytes. What is
// not flushed when it goes is dropped.
class GatheringOutputStream : public wxFilterOutputStream {
  public:
    GatheringOutputStream(wxOutputStream& destination, size_t pieceBytes);

    // Hands on what was gathered; false when the destination took less.
    bool Flush();

  protected:
    size_t OnSysWrite(const void* data, size_t size) override;

  private:
    bool Pass(const void* data, size_t size);

    std::vector<char> gathered;
    size_t pieceBytes;
};
