// The document: root, section/key addressing, the type table, listing and
// deletion.
#include <gtest/gtest.h>

#include <wx/mstream.h>

#include "QuvStore.h"

namespace {

// The element's names from below the root, joined by "/".
wxString PathOf(const wxXmlNode* element) {
    // The walk climbs only while the parent is an element, so the topmost element's name is never
    // prepended; an element at Internal/LastFile below the root gives "Internal/LastFile", and
    // Mid(1) drops the leading slash.
    wxString path;
    for (; element->GetParent() != nullptr && element->GetParent()->GetType() == wxXML_ELEMENT_NODE;
         element = element->GetParent()) {
        path = "/" + element->GetName() + path;
    }
    return path.Mid(1);
}

// Counts every child node, not only elements, so text or comment nodes would add to the count.
size_t ChildCount(const wxXmlNode* element) {
    size_t count = 0;
    for (const wxXmlNode* c = element->GetChildren(); c != nullptr; c = c->GetNext()) {
        ++count;
    }
    return count;
}

// The document as its file would hold it (uncompressed).
wxString Serialised(const QuvStore& store) {
    // Saved into memory with an indent of 2, then decoded from UTF-8 over exactly GetSize() bytes;
    // two results are equal only if the document did not change.
    wxMemoryOutputStream out;
    EXPECT_TRUE(store.document.Save(out, 2));
    wxString text(static_cast<const char*>(out.GetOutputStreamBuffer()->GetBufferStart()),
                  wxConvUTF8, out.GetSize());
    return text;
}

// A default store has an empty root, version 1.1, no compression and the names its file paths are
// built from.
TEST(QuvStore, ConstructedDocument) {
    QuvStore plain;
    EXPECT_EQ(plain.document.GetRoot()->GetName(), "QUV-configuration");
    EXPECT_EQ(plain.document.GetVersion(), "1.1");
    EXPECT_EQ(plain.document.GetRoot()->GetAttributes(), nullptr);
    EXPECT_EQ(plain.document.GetRoot()->GetChildren(), nullptr);
    EXPECT_FALSE(plain.compressed);
    EXPECT_EQ(plain.fileName, "config.xml");
    EXPECT_EQ(plain.extension, "quvc");
    EXPECT_EQ(plain.treeRootLabel, "Settings");

    // Spaces and dots in a root name become underscores.
    EXPECT_EQ(QuvStore("QUV Update Info").document.GetRoot()->GetName(), "QUV_Update_Info");
    EXPECT_EQ(QuvStore("v1.2 x").document.GetRoot()->GetName(), "v1_2_x");
    // A name that cannot be an element would make every save fail.
    EXPECT_EQ(QuvStore("1 bad").document.GetRoot()->GetName(), "QUV-configuration");
}

TEST(QuvStore, SetAppPathNamesTheFileAndTheRoot) {
    QuvStore store;
    // The full path becomes fileName, while the App attribute gets only the last component; the
    // default file name drops the final extension, so ".bin" is replaced by ".quvc".
    store.SetAppPath("/opt/korvant/bin/korvant.bin");
    EXPECT_EQ(store.fileName, "/opt/korvant/bin/korvant.bin");
    EXPECT_EQ(store.document.GetRoot()->GetAttribute("App"), "korvant.bin");
    EXPECT_TRUE(store.GetDefaultPath().EndsWith("/korvant.quvc"));
    // Twice must not give the root two "App" attributes.
    store.SetAppPath("/usr/bin/other");
    // Exactly one attribute, holding the second base name, shows the first value was replaced
    // rather than added to.
    const wxXmlAttribute* attr = store.document.GetRoot()->GetAttributes();
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->GetValue(), "other");
    EXPECT_EQ(attr->GetNext(), nullptr);
}

TEST(QuvStore, SectionAndKeyNames) {
    // A trailing slash is added only when it is missing, and even an empty name gets one; spaces
    // and dots become underscores.
    EXPECT_EQ(QuvStore::MakeSectionPath("Internal"), "Internal/");
    EXPECT_EQ(QuvStore::MakeSectionPath("Internal/"), "Internal/");
    EXPECT_EQ(QuvStore::MakeSectionPath("My Section.A"), "My_Section_A/");
    EXPECT_EQ(QuvStore::MakeSectionPath(""), "/");
    // Key names get the same replacements but keep their slashes, so a key can reach into
    // subsections.
    EXPECT_EQ(QuvStore::MakeKeyName("dB Range"), "dB_Range");
    EXPECT_EQ(QuvStore::MakeKeyName("a.b/c d"), "a_b/c_d");
}

struct AddressCase {
    const char* section;
    const char* key;
    const char* element;
};

// Each case writes its own expected element path as the value, so the val attribute, the element's
// place in the tree and the value read back must all match one string.
TEST(QuvStore, EntriesMapToNestedElements) {
    const AddressCase cases[] = {
        {"Internal", "LastFile", "Internal/LastFile"},
        {"Internal/", "LastFile", "Internal/LastFile"},
        {"Internal", "dB Range", "Internal/dB_Range"},
        {"Internal", "dB_Range", "Internal/dB_Range"},
        {"My Section.A", "k", "My_Section_A/k"},
        {"A/B", "k", "A/B/k"},
        {"A", "B/k", "A/B/k"},
        {"internal", "LastFile", "internal/LastFile"},
    };
    QuvStore store;
    for (const AddressCase& c : cases) {
        // Cases that map to the same element (LastFile twice, "dB Range" and "dB_Range", A/B/k
        // twice) overwrite it instead of adding a sibling.
        store.WriteString(c.section, c.key, c.element);
        const wxXmlNode* element = store.FindNode(c.element);
        ASSERT_NE(element, nullptr) << c.element;
        EXPECT_EQ(element->GetAttribute("val"), c.element);
        EXPECT_EQ(PathOf(element), c.element);
        wxString value;
        // ReadString returns the stored value, here the path written just before.
        EXPECT_EQ(store.ReadString(c.section, c.key, value), c.element);
    }
    // Internal, internal, My_Section_A and A, in order of creation.
    wxArrayString roots;
    // Only elements directly below the root are listed; "internal" is created last and is listed
    // apart from "Internal", so names are case-sensitive.
    store.ListEntries("", roots);
    ASSERT_EQ(roots.size(), 4u);
    EXPECT_EQ(roots[0], "Internal");
    EXPECT_EQ(roots[1], "My_Section_A");
    EXPECT_EQ(roots[2], "A");
    EXPECT_EQ(roots[3], "internal");
    // Internal holds only LastFile and dB_Range, because its four cases name just two distinct
    // keys.
    EXPECT_EQ(ChildCount(store.FindNode("Internal")), 2u);
}

TEST(QuvStore, NodeWalks) {
    QuvStore store;
    // FindNode only looks and creates nothing, so the root stays childless.
    EXPECT_EQ(store.FindNode("A/B"), nullptr);
    EXPECT_EQ(store.document.GetRoot()->GetChildren(), nullptr);
    // GetNode creates every missing element along the path and returns the last one.
    wxXmlNode* b = store.GetNode("A/B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(store.FindNode("A/B"), b);
    // A trailing slash addresses the same element.
    EXPECT_EQ(store.FindNode("A/B/"), b);
    // The flag decides whether ResolveNode creates what is missing: with false it acts like
    // FindNode, with true like GetNode.
    EXPECT_EQ(store.ResolveNode("A/B", false), b);
    EXPECT_EQ(store.ResolveNode("A/C", false), nullptr);
    EXPECT_NE(store.ResolveNode("A/C", true), nullptr);
    // Without a parent argument FindChild searches below the root, and the lookup is
    // case-sensitive.
    EXPECT_EQ(store.FindChild("A"), store.FindNode("A"));
    EXPECT_EQ(store.FindChild("B", store.FindNode("A")), b);
    EXPECT_EQ(store.FindChild("a"), nullptr);
    // An empty path names no element, whether finding or creating.
    EXPECT_EQ(store.GetNode(""), nullptr);
    EXPECT_EQ(store.FindNode(""), nullptr);
    // New elements go after their siblings.
    store.GetNode("A/D");
    wxArrayString names;
    // A now holds B, C (created by ResolveNode with true) and D, listed in that order.
    store.ListEntries("A", names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], "D");
}

struct RefusedCase {
    const char* section;
    const char* key;
};

TEST(QuvStore, RefusesNamesThatCannotBeElements) {
    // Each case breaks the naming rules somewhere: an empty, leading or doubled slash, a name
    // starting with a digit or hyphen, markup or quote characters, a tab, '=', a digit after a
    // slash, or a control character.
    const RefusedCase cases[] = {
        {"", "key"},    {"/", "key"},    {"/Internal", "key"}, {"a//b", "key"},  {"Sec", "1st"},
        {"Sec", "-x"},  {"Sec", "a<b"},  {"Sec", "a&b"},       {"Sec", "a\tb"},  {"Sec", "a\"b"},
        {"Sec", "x=1"}, {"9Sec", "key"}, {"Sec", "new/9"},     {"Sec", "a\x01"},
    };
    QuvStore store;
    store.WriteInt("Sec", "kept", 1);
    // Snapshot of the whole serialised document, compared after every refused call.
    const wxString before = Serialised(store);
    for (const RefusedCase& c : cases) {
        store.WriteString(c.section, c.key, "value");
        int value = 5;
        // With true a missing entry would be stored with the given default, as the first-start
        // test relies on; for a refused name the read must neither store anything nor change
        // value.
        store.ReadInt(c.section, c.key, value, true);
        EXPECT_EQ(value, 5);
        // Nothing is created, not even the part of the path before the bad token.
        EXPECT_EQ(Serialised(store), before) << c.section << " / " << c.key;
    }
    // Letters beyond ASCII are names.
    store.WriteString(wxString::FromUTF8("Gr\xC3\xB6\xC3\x9F"
                                         "e"),
                      "Wert", "x");
    EXPECT_NE(store.FindNode(wxString::FromUTF8("Gr\xC3\xB6\xC3\x9F"
                                                "e/Wert")),
              nullptr);
}

TEST(QuvStore, RefusesPathsDeeperThanAFileMayNest) {
    QuvStore store;
    wxString section;
    for (int i = 0; i < 62; ++i) {
        section += "s/";
    }
    // Root, 62 sections and the key: 64 levels.
    store.WriteInt(section, "key", 1);
    // At 64 levels the entry is written and reports type Int.
    EXPECT_EQ(store.GetEntryType(section, "key"), QuvStore::typeInt);
    // One more section makes 65 levels: the write is refused, and not even the extra section
    // element is created.
    store.WriteInt(section + "s", "key", 1);
    EXPECT_EQ(store.GetEntryType(section + "s", "key"), -1);
    EXPECT_EQ(store.FindNode(section + "s"), nullptr);
}

TEST(QuvStore, TypeTable) {
    const char* names[] = {"Int",    "Int64",       "Float",     "Double",         "Bool",
                           "String", "StringArray", "Path",      "Filename",       "Color",
                           "Font",   "Blob",        "WindowPos", "Size",           "Point",
                           "Rect",   "IntArray",    "DateTime",  "LongStringArray"};
    // The names array must stay in step with codes 0 to 18.
    ASSERT_EQ(QuvStore::typeCount, 19);
    QuvStore store;
    for (int code = 0; code < QuvStore::typeCount; ++code) {
        EXPECT_EQ(QuvStore::TypeName(code), names[code]);
        // An empty value still yields an entry whose type attribute maps back to its code.
        store.WriteTyped("Types", names[code], "", code);
        EXPECT_EQ(store.GetEntryType("Types", names[code]), code);
    }
    // Codes outside 0 to typeCount - 1 have no name, and writing with such a code creates nothing.
    EXPECT_EQ(QuvStore::TypeName(19), "");
    EXPECT_EQ(QuvStore::TypeName(-1), "");
    store.WriteTyped("Types", "bad", "", 19);
    EXPECT_EQ(store.FindNode("Types/bad"), nullptr);
}

TEST(QuvStore, EntryTypeOfOddElements) {
    QuvStore store;
    EXPECT_EQ(store.GetEntryType("Sec", "missing"), -1);
    // The slash in the key makes sub a section that holds leaf.
    store.WriteInt("Sec", "sub/leaf", 1);
    // A section is no entry, whatever it carries.
    store.FindNode("Sec/sub")->AddAttribute("type", "Int");
    EXPECT_EQ(store.GetEntryType("Sec", "sub"), -1);
    // GetNode makes a bare element without a type attribute, which does not count as an entry.
    store.GetNode("Sec/untyped");
    EXPECT_EQ(store.GetEntryType("Sec", "untyped"), -1);
    // Type names are matched exactly, so lower-case "int" is unknown.
    store.FindNode("Sec/untyped")->AddAttribute("type", "int");
    EXPECT_EQ(store.GetEntryType("Sec", "untyped"), -1);
}

TEST(QuvStore, WriteKeepsPlaceAndOtherAttributes) {
    QuvStore store;
    store.WriteInt("Sec", "a", 1);
    store.WriteInt("Sec", "b", 2);
    // note is appended after type and val.
    store.FindNode("Sec/a")->AddAttribute("note", "kept");
    // The rewrite replaces type and val, which afterwards follow note; note and the element's
    // place among its siblings stay.
    store.WriteString("Sec", "a", "again");
    wxArrayString names;
    store.ListEntries("Sec", names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "a");
    const wxXmlAttribute* attr = store.FindNode("Sec/a")->GetAttributes();
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->GetName(), "note");
    ASSERT_NE(attr->GetNext(), nullptr);
    EXPECT_EQ(attr->GetNext()->GetName(), "type");
    EXPECT_EQ(attr->GetNext()->GetValue(), "String");
    ASSERT_NE(attr->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(attr->GetNext()->GetNext()->GetName(), "val");
    EXPECT_EQ(attr->GetNext()->GetNext()->GetValue(), "again");
}

TEST(QuvStore, ListEntries) {
    QuvStore store;
    store.WriteInt("Internal", "dB Range", 1);
    store.WriteInt("Internal", "Sub/x", 1);
    wxArrayString list;
    // A value already in the list shows that ListEntries appends rather than clearing.
    list.Add("before");
    // It returns the same array it was given.
    EXPECT_EQ(&store.ListEntries("Internal", list), &list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "before");
    // Keys appear under their element names, and subsections are listed alongside them.
    EXPECT_EQ(list[1], "dB_Range");
    EXPECT_EQ(list[2], "Sub");
    // A missing section adds nothing.
    store.ListEntries("Missing", list);
    EXPECT_EQ(list.size(), 3u);
}

TEST(QuvStore, DeleteEntry) {
    QuvStore store;
    store.WriteInt("Only", "one", 1);
    // Removing a section's last entry removes the emptied section as well.
    store.DeleteEntry("Only", "one");
    EXPECT_EQ(store.FindNode("Only"), nullptr);

    store.WriteInt("Outer/Inner", "one", 1);
    // Only the entry's own section goes when emptied; Outer stays even though it now has no
    // children.
    store.DeleteEntry("Outer/Inner", "one");
    EXPECT_EQ(store.FindNode("Outer/Inner"), nullptr);
    EXPECT_NE(store.FindNode("Outer"), nullptr);

    store.WriteInt("Two", "a", 1);
    store.WriteInt("Two", "b", 1);
    store.DeleteEntry("Two", "a");
    EXPECT_EQ(store.FindNode("Two/a"), nullptr);
    EXPECT_NE(store.FindNode("Two/b"), nullptr);

    // Deleting a section through DeleteEntry does nothing.
    store.WriteInt("Sec", "sub/leaf", 1);
    store.DeleteEntry("Sec", "sub");
    EXPECT_NE(store.FindNode("Sec/sub/leaf"), nullptr);
    // A missing key, and a key addressed with an empty section name, change nothing, so Sec still
    // exists.
    store.DeleteEntry("Sec", "missing");
    store.DeleteEntry("", "Sec");
    EXPECT_NE(store.FindNode("Sec"), nullptr);
}

TEST(QuvStore, DeleteEntryWhoseKeyReachesDeeper) {
    QuvStore store;
    store.WriteInt("Sec", "kept", 1);
    store.WriteInt("Sec", "a/b", 1);
    store.WriteInt("Sec", "c/d", 1);
    store.WriteInt("Sec", "c/e", 1);
    // The leaf's own parent holds it; it is detached from there before it is
    // freed (the sanitiser catches a freed node still linked).
    store.DeleteEntry("Sec", "a/b");
    // With b gone, a is empty and goes too.
    EXPECT_EQ(store.FindNode("Sec/a"), nullptr);
    store.DeleteEntry("Sec", "c/d");
    // c still holds e, so it stays.
    EXPECT_EQ(store.FindNode("Sec/c/d"), nullptr);
    EXPECT_NE(store.FindNode("Sec/c/e"), nullptr);
    EXPECT_NE(store.FindNode("Sec/kept"), nullptr);
    wxArrayString names;
    store.ListEntries("Sec", names);
    ASSERT_EQ(names.size(), 2u);
    // The remaining elements keep their order: kept, then c.
    EXPECT_EQ(names[0], "kept");
    EXPECT_EQ(names[1], "c");
}

TEST(QuvStore, DeleteSection) {
    QuvStore store;
    store.WriteInt("Internal", "a", 1);
    store.WriteInt("Internal", "b", 2);
    store.WriteInt("Other", "a", 1);
    // Every entry goes and then the section itself; other sections are untouched.
    store.DeleteSection("Internal/");
    EXPECT_EQ(store.FindNode("Internal"), nullptr);
    EXPECT_NE(store.FindNode("Other/a"), nullptr);

    // Only subsections: their leaves go, the section's own element stays.
    store.WriteInt("Top/One", "a", 1);
    store.WriteInt("Top/Two", "a", 1);
    store.WriteInt("Top/Two", "b", 1);
    // One and Two are each removed along with their last leaf, leaving Top with no children at
    // all.
    store.DeleteSection("Top/");
    ASSERT_NE(store.FindNode("Top"), nullptr);
    EXPECT_EQ(store.FindNode("Top")->GetChildren(), nullptr);

    // Leaves after a subsection: the section goes with its last leaf.
    store.WriteInt("Mixed/Sub", "a", 1);
    store.WriteInt("Mixed", "z", 1);
    // Once Sub goes with its leaf, z is Mixed's last child, and deleting it takes Mixed too.
    store.DeleteSection("Mixed/");
    EXPECT_EQ(store.FindNode("Mixed"), nullptr);

    // A missing or empty section name deletes nothing.
    store.DeleteSection("Missing/");
    store.DeleteSection("");
    EXPECT_NE(store.FindNode("Other/a"), nullptr);
}

}  // namespace
