/*
 * Extends the store with entries whose types come from the GUI library: colours and fonts become
 * comma-separated text and back, and window placement goes through the store's seven-field record.
 * Reads fetch the text through ReadRaw and parse it field by field, so a damaged field keeps the
 * matching part of the value the caller passed in. The document can also be shown in a tree
 * control, where element names appear with underscores as spaces, and GetPathFromTreeItem turns a
 * chosen item back into the section and key the store's other methods take.
 */
#include "QuvConfig.h"

#include <wx/gdicmn.h>

#include "NumberText.h"

namespace {

// Font codes as the file keeps them.
const int kFamilyFirst = wxFONTFAMILY_DEFAULT;
const int kFamilyLast = wxFONTFAMILY_TELETYPE;
const int kWeightNormal = 90;
const int kWeightLight = 91;
const int kWeightBold = 92;
// No screen shows a larger font; a larger size is a damaged file.
const int kMaxPointSize = 1000;

}  // namespace

QuvConfig::QuvConfig(const wxString& name) : QuvStore(name) {}

// An invalid colour is written as empty text, which ReadColor treats as no stored colour.
void QuvConfig::WriteColor(const wxString& section, const wxString& key, const wxColour& value) {
    WriteTyped(section, key,
               value.IsOk() ? wxString::Format("%d,%d,%d", value.Red(), value.Green(), value.Blue())
                            : wxString(),
               typeColor);
}

wxColour& QuvConfig::ReadColor(const wxString& section, const wxString& key, wxColour& value,
                               bool create) {
    // ReadRaw leaves an empty String entry when none exists; with create the current colour then
    // replaces it, and fewer than three fields leave value unchanged.
    wxString text;
    const wxArrayString fields = Split(ReadRaw(section, key, text), ",");
    if (text.empty()) {
        if (create) {
            WriteColor(section, key, value);
        }
    } else if (fields.size() >= 3) {
        // Starting from the current colour, or black when it is invalid, each field that parses as
        // an integer replaces its component; masking keeps the low eight bits, so "300,x,5" over
        // pure red gives 44, 0, 5.
        int rgb[3] = {0, 0, 0};
        if (value.IsOk()) {
            rgb[0] = value.Red();
            rgb[1] = value.Green();
            rgb[2] = value.Blue();
        }
        for (size_t i = 0; i < 3; ++i) {
            NumberText::ToInt(fields[i], rgb[i]);
        }
        value.Set(rgb[0] & 0xff, rgb[1] & 0xff, rgb[2] & 0xff, wxALPHA_OPAQUE);
    }
    return value;
}

// Weights below normal map to the light code, semibold and heavier to the bold code, and
// everything between to the normal code.
int QuvConfig::FontWeightCode(wxFontWeight weight) {
    if (weight < wxFONTWEIGHT_NORMAL) {
        return kWeightLight;
    }
    return weight >= wxFONTWEIGHT_SEMIBOLD ? kWeightBold : kWeightNormal;
}

void QuvConfig::WriteFont(const wxString& section, const wxString& key, const wxFont& value) {
    // Fields are point size, family, style, weight code, underline flag and face name; the face
    // name is last, and ReadFont needs only the first five.
    wxString text;
    if (value.IsOk()) {
        text = wxString::Format(
            "%d,%d,%d,%d,%d,%s", value.GetPointSize(), static_cast<int>(value.GetFamily()),
            static_cast<int>(value.GetStyle()), FontWeightCode(value.GetWeight()),
            value.GetUnderlined() ? 1 : 0, value.GetFaceName());
    }
    WriteTyped(section, key, text, typeFont);
}

// Sets code only when the text is an integer within first to last; otherwise code keeps its prior
// value, which ReadFont relies on to fall back to the base font's setting.
bool QuvConfig::ToFontCode(const wxString& text, int first, int last, int& code) {
    int number = 0;
    if (!NumberText::ToInt(text, number) || number < first || number > last) {
        return false;
    }
    code = number;
    return true;
}

wxFont& QuvConfig::ReadFont(const wxString& section, const wxString& key, wxFont& value,
                            bool create) {
    wxString text;
    const wxArrayString fields = Split(ReadRaw(section, key, text), ",");
    if (text.empty()) {
        if (create) {
            WriteFont(section, key, value);
        }
        return value;
    }
    if (fields.size() < 5) {
        return value;
    }
    // Defaults for unparsable fields come from the current font, or the normal GUI font when the
    // current one is invalid.
    const wxFont base = value.IsOk() ? value : *wxNORMAL_FONT;
    int size = base.GetPointSize();
    int family = base.GetFamily();
    // A base family outside the range the file may hold is reset to the default family, so family
    // is within the range whichever way it is set.
    if (family < kFamilyFirst || family > kFamilyLast) {
        family = wxFONTFAMILY_DEFAULT;
    }
    int style = base.GetStyle();
    int weight = FontWeightCode(base.GetWeight());
    int underlined = base.GetUnderlined() ? 1 : 0;
    // A size outside 1 to kMaxPointSize, or not an integer, keeps the base font's size.
    ToFontCode(fields[0], 1, kMaxPointSize, size);
    ToFontCode(fields[1], kFamilyFirst, kFamilyLast, family);
    int code = 0;
    // The range check alone admits numbers between the style codes; the explicit comparison keeps
    // only the three named styles.
    if (ToFontCode(fields[2], wxFONTSTYLE_NORMAL, wxFONTSTYLE_SLANT, code) &&
        (code == wxFONTSTYLE_NORMAL || code == wxFONTSTYLE_ITALIC || code == wxFONTSTYLE_SLANT)) {
        style = code;
    }
    // weight stays within kWeightNormal to kWeightBold whether parsed or taken from
    // FontWeightCode, so weights[weight - kWeightNormal] is in bounds: kWeightLight picks
    // wxFONTWEIGHT_LIGHT.
    ToFontCode(fields[3], kWeightNormal, kWeightBold, weight);
    // Any nonzero integer means underlined; a text that is not an integer keeps the base font's
    // setting.
    NumberText::ToInt(fields[4], underlined);
    const wxFontWeight weights[] = {wxFONTWEIGHT_NORMAL, wxFONTWEIGHT_LIGHT, wxFONTWEIGHT_BOLD};
    wxFontInfo info(size);
    info.Family(static_cast<wxFontFamily>(family))
        .Style(static_cast<wxFontStyle>(style))
        .Weight(weights[weight - kWeightNormal])
        .Underlined(underlined != 0);
    // Built anew rather than through SetFaceName, which makes the font
    // invalid for a face this machine lacks; an empty face takes the family's.
    if (fields.size() > 5 && !fields[5].empty()) {
        info.FaceName(fields[5]);
    }
    value = wxFont(info);
    return value;
}

void QuvConfig::SaveWindowPos(const wxString& section, const wxString& key,
                              wxTopLevelWindow* window) {
    // Position and size are read after the window is un-maximised, so the stored rectangle is the
    // normal one rather than the maximised extent.
    WindowPos pos;
    pos.active = window->IsActive();
    pos.shown = window->IsShown();
    if (window->IsMaximized()) {
        pos.maximised = 1;
        window->Maximize(false);
    }
    window->GetPosition(&pos.x, &pos.y);
    window->GetSize(&pos.width, &pos.height);
    WriteWindowPos(section, key, pos);
}

bool QuvConfig::RestoreWindowPos(const wxString& section, const wxString& key,
                                 wxTopLevelWindow* window) {
    WindowPos pos;
    // The window is hidden while it is moved, resized and maximised, then shown or left hidden as
    // stored; focus is set only for a window that was active.
    if (ReadWindowPos(section, key, pos)) {
        window->Hide();
        window->SetSize(pos.x, pos.y, pos.width, pos.height, wxSIZE_AUTO);
        if (pos.maximised == 1) {
            window->Maximize(true);
        }
        window->Show(pos.shown);
        if (pos.active) {
            window->SetFocus();
        }
    }
    return true;
}

void QuvConfig::ShowInTree(wxTreeCtrl* tree, bool showInternal) {
    // An existing tree is cleared only when the document has a root; otherwise it is left as it
    // was.
    const wxXmlNode* root = document.GetRoot();
    if (root == nullptr) {
        return;
    }
    tree->DeleteAllItems();
    const wxTreeItemId item = tree->AddRoot(treeRootLabel);
    AddTreeItems(tree, item, root, showInternal);
    tree->ExpandAll();
}

void QuvConfig::AddTreeItems(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxXmlNode* element,
                             bool showInternal) {
    // Non-element nodes are skipped, underscores are shown as spaces, and only elements with
    // element children are descended into, so entries appear as leaves.
    for (const wxXmlNode* c = element->GetChildren(); c != nullptr; c = c->GetNext()) {
        // The internal check applies at every depth and ignores case.
        if (!IsElementChild(c) || (!showInternal && c->GetName().IsSameAs("internal", false))) {
            continue;
        }
        wxString label = c->GetName();
        label.Replace("_", " ");
        const wxTreeItemId item = tree->AppendItem(parent, label);
        if (HasChildElements(c)) {
            AddTreeItems(tree, item, c, showInternal);
        }
    }
}

bool QuvConfig::GetPathFromTreeItem(wxTreeCtrl* tree, const wxTreeItemId& item, wxString& section,
                                    wxString& key) {
    const wxTreeItemId root = tree->GetRootItem();
    if (!item.IsOk() || item == root) {
        return false;
    }
    // Labels of the item's ancestors, excluding the root item, are joined outer to inner with "/"
    // and converted by MakeSectionPath, which turns the displayed spaces back into underscores:
    // "Size" under "Main window" gives section "Main_window/" and key "Size".
    wxString path;
    for (wxTreeItemId up = tree->GetItemParent(item); up.IsOk() && up != root;
         up = tree->GetItemParent(up)) {
        path = tree->GetItemText(up) + "/" + path;
    }
    key = MakeKeyName(tree->GetItemText(item));
    section = MakeSectionPath(path);
    // Only a childless item is an entry; for a section the outputs are still set but the result is
    // false.
    return !tree->ItemHasChildren(item);
}
