#pragma once

#include <wx/stream.h>

// Delivers at most `limit` bytes of its source and then reports the end of
// input, so that a length field of a hostile file cannot make its reader
// decompress and keep gigabytes.
class BoundedInputStream : public wxFilterInputStream {
  public:
    BoundedInputStream(wxInputStream& source, wxUint64 limit);

    // Lets `bytes` more through.
    void Allow(wxUint64 bytes) { limit += bytes; }
    wxUint64 Delivered() const { return delivered; }

  protected:
    size_t OnSysRead(void* buffer, size_t size) override;

  private:
    wxUint64 limit;
    wxUint64 delivered = 0;
};
