/*
 * Keeps small writes in a vector and hands them to the destination once the next write would pass
 * pieceBytes. A write of at least pieceBytes goes straight on after what was gathered, so the
 * bytes keep their order.
 */
#include "GatheringOutputStream.h"

GatheringOutputStream::GatheringOutputStream(wxOutputStream& destination, size_t pieceBytes)
    : wxFilterOutputStream(destination), pieceBytes(pieceBytes) {
    gathered.reserve(pieceBytes);
}

bool GatheringOutputStream::Flush() {
    const bool passed = gathered.empty() || Pass(gathered.data(), gathered.size());
    gathered.clear();
    return passed;
}

size_t GatheringOutputStream::OnSysWrite(const void* data, size_t size) {
    // With pieceBytes 4096 and 4000 gathered, a 200-byte write first passes on the 4000 and then
    // keeps the 200.
    if (gathered.size() + size > pieceBytes && !Flush()) {
        return 0;
    }
    if (size >= pieceBytes) {
        return Pass(data, size) ? size : 0;
    }
    const char* bytes = static_cast<const char*>(data);
    gathered.insert(gathered.end(), bytes, bytes + size);
    return size;
}

bool GatheringOutputStream::Pass(const void* data, size_t size) {
    if (m_parent_o_stream->Write(data, size).LastWrite() == size) {
        return true;
    }
    m_lasterror = wxSTREAM_WRITE_ERROR;
    return false;
}
