#pragma once

#include <wx/string.h>

class QuvStore;

// The section the entry tests write to.
extern const char* const kSec;

// The val and type attributes of the entry key in kSec, "<missing>" without
// the entry, "<none>" without the attribute.
wxString ValOf(const QuvStore& store, const wxString& key);
wxString TypeOf(const QuvStore& store, const wxString& key);
