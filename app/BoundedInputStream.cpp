/*
 * Caps how many bytes pass from the wrapped stream: each read asks the source for no more than
 * what is left of the limit, and Allow can raise that limit between reads.
 */
#include "BoundedInputStream.h"

#include <algorithm>

BoundedInputStream::BoundedInputStream(wxInputStream& source, wxUint64 limit)
    : wxFilterInputStream(source), limit(limit) {}

size_t BoundedInputStream::OnSysRead(void* buffer, size_t size) {
    // The min keeps this at 0 rather than wrapping round should delivered ever reach past limit.
    const wxUint64 left = limit - std::min(limit, delivered);
    if (left == 0) {
        m_lasterror = wxSTREAM_EOF;
        return 0;
    }
    m_parent_i_stream->Read(buffer, static_cast<size_t>(std::min<wxUint64>(size, left)));
    const size_t read = m_parent_i_stream->LastRead();
    delivered += read;
    if (m_parent_i_stream->GetLastError() != wxSTREAM_NO_ERROR) {
        m_lasterror = m_parent_i_stream->GetLastError();
    }
    return read;
}
