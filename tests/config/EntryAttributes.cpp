/*
 * Both lookups go through AttributeOf, which finds the node at the path "Sec/key" with FindNode
 * and reads the named attribute from it.
 */
#include "EntryAttributes.h"

#include "QuvStore.h"

const char* const kSec = "Sec";

namespace {

wxString AttributeOf(const QuvStore& store, const wxString& key, const wxString& name) {
    const wxXmlNode* element = store.FindNode(wxString(kSec) + "/" + key);
    return element == nullptr ? wxString("<missing>") : element->GetAttribute(name, "<none>");
}

}  // namespace

wxString ValOf(const QuvStore& store, const wxString& key) {
    return AttributeOf(store, key, "val");
}

wxString TypeOf(const QuvStore& store, const wxString& key) {
    return AttributeOf(store, key, "type");
}
