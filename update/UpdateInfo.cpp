#include "UpdateInfo.h"

#include <wx/mstream.h>

UpdateInfo::UpdateInfo() : store("QUV Update Info") {}

bool UpdateInfo::Parse(const wxMemoryBuffer& body) {
    if (body.GetDataLen() > maxBytes) {
        return false;
    }
    wxMemoryInputStream in(body.GetData(), body.GetDataLen());
    return store.Load(in);
}

wxString UpdateInfo::Entry(const wxString& key) {
    wxString value;
    return store.ReadString("Update Data", key, value);
}
