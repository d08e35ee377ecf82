#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include "QuvStore.h"

// The settings store: QuvStore's document, file and typed entries, plus the
// entries whose types need the GUI library (colours, fonts), the placement
// of top-level windows and a tree view of the document.
class QuvConfig : public QuvStore {
  public:
    explicit QuvConfig(const wxString& name = wxString());

    // Red, green and blue; alpha is not kept. An invalid colour is stored as
    // an empty text.
    void WriteColor(const wxString& section, const wxString& key, const wxColour& value);
    wxColour& ReadColor(const wxString& section, const wxString& key, wxColour& value,
                        bool create = false);
    // Point size, family, style, weight, underlined and face name. An invalid
    // font is stored as an empty text.
    void WriteFont(const wxString& section, const wxString& key, const wxFont& value);
    wxFont& ReadFont(const wxString& section, const wxString& key, wxFont& value,
                     bool create = false);

    // Stores the window's normal placement; a maximised window is restored to
    // it first and stays so.
    void SaveWindowPos(const wxString& section, const wxString& key, wxTopLevelWindow* window);
    // Applies a stored placement; without one the window stays as it is.
    bool RestoreWindowPos(const wxString& section, const wxString& key, wxTopLevelWindow* window);

    // Fills the tree with the document (entries of sections named
    // "internal", in any case, only when asked) and expands it.
    void ShowInTree(wxTreeCtrl* tree, bool showInternal);
    void AddTreeItems(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxXmlNode* element,
                      bool showInternal);
    // The section and key an item shows; true for an entry, false for a
    // section and for the root item (section and key then unchanged).
    bool GetPathFromTreeItem(wxTreeCtrl* tree, const wxTreeItemId& item, wxString& section,
                             wxString& key);

  private:
    static int FontWeightCode(wxFontWeight weight);
    static bool ToFontCode(const wxString& text, int first, int last, int& code);
};
