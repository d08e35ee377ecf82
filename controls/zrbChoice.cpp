#include "zrbChoice.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <algorithm>
#include <utility>

#include "ImageLoader.h"
#include "SkinComposer.h"

namespace {

// The face frames composed from a skin.
enum Frame { kNormal = 0, kPressed = 1, kDisabled = 2, kHover = 4, kFocus = 5 };
constexpr int kFaceFrames = 6;
constexpr int kTemplateFrames = 3;

}  // namespace

zrbChoice::zrbChoice() {
    Init();
}

zrbChoice::zrbChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const wxArrayString& choices, long style) {
    Init();
    Create(parent, id, wxString(), pos, size, style | wxCB_READONLY, wxDefaultValidator,
           "comboBox");
    AppendDescribed(" ", wxString());
    Clear();
    // The toolkit makes the list on the first drop-down; its handlers are
    // bound now.
    if (!GetPopupWindow()) {
        CreatePopup();
    }
    for (const wxString& text : choices) {
        AppendDescribed(text, wxString());
    }
    if (m_popup) {
        m_popup->Bind(wxEVT_MOTION, &zrbChoice::OnListMotion, this);
        m_popup->Bind(wxEVT_LEAVE_WINDOW, &zrbChoice::OnListLeave, this);
    }
    Bind(wxEVT_COMBOBOX, &zrbChoice::OnSelect, this);
    Bind(wxEVT_COMBOBOX_CLOSEUP, &zrbChoice::OnCloseUp, this);
    Bind(wxEVT_MOTION, &zrbChoice::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &zrbChoice::OnLeave, this);
    Bind(wxEVT_PAINT, &zrbChoice::OnPaint, this);
}

zrbChoice::~zrbChoice() {
    // The toolkit would close an open list once this object is no longer a
    // choice box, and the list would still ask it to measure its rows.
    if (GetPopupWindow()) {
        HidePopup(false);
    }
    if (m_popup) {
        m_popup->Unbind(wxEVT_MOTION, &zrbChoice::OnListMotion, this);
        m_popup->Unbind(wxEVT_LEAVE_WINDOW, &zrbChoice::OnListLeave, this);
    }
    Unbind(wxEVT_COMBOBOX, &zrbChoice::OnSelect, this);
    Unbind(wxEVT_COMBOBOX_CLOSEUP, &zrbChoice::OnCloseUp, this);
    Unbind(wxEVT_MOTION, &zrbChoice::OnMotion, this);
    Unbind(wxEVT_LEAVE_WINDOW, &zrbChoice::OnLeave, this);
    Unbind(wxEVT_PAINT, &zrbChoice::OnPaint, this);
    delete popup;
    delete strip;
    delete itemImages;
}

void zrbChoice::Init() {
    colPopupBack = wxColour(64, 64, 96);
    colPopupText = wxColour(255, 255, 220);
    colPopupTitle = wxColour(255, 128, 0);
    colDisabled = wxColour(128, 128, 128);
    colNormal = wxColour(0, 0, 0);
    colHover = wxColour(255, 255, 255);
    colPressed = wxColour(255, 255, 255);
    colGreyText = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    colListSelBack = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    colListBack = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    colListSelText = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
    colListText = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
    itemHeight = 20;
    skin.Init();
    strip = nullptr;
    itemImages = nullptr;
    boldText = false;
    focusFrame = false;
    lastItem = -1;
    textMargin = 4;
    listPick = wxNOT_FOUND;
    popup = new InfoPop;
    SetButtonPosition(itemHeight, -1, wxRIGHT, 0);
}

void zrbChoice::SetSkin(const ButtonSkin& source) {
    // A face already composed on the present width has added its 2 pixels:
    // a skin applied again keeps the width instead of growing it.
    const bool worn = skin.expandFrames && GetSize().x == skin.targetSize.x + 2;
    const int width = worn ? skin.targetSize.x : GetSize().x;
    delete strip;
    strip = nullptr;
    const ButtonSkin given = source;  // the source may be our own copy
    skin = given;
    skin.expandFrames = true;
    skin.leftLabel = true;
    skin.templateFrames = kTemplateFrames;
    skin.outputFrames = kFaceFrames;

    focusFrame = given.focusable;
    colNormal = given.colNormal;
    colDisabled = given.colDisabled;
    colGreyText = given.colGreyText;
    colListSelBack = given.colListSelBack;
    colListBack = given.colListBack;
    colListSelText = given.colListSelText;
    colListText = given.colListText;
    colPopupTitle = given.colPopupTitle;
    colPopupText = given.colPopupText;
    colPopupBack = given.colPopupBack;

    wxSize size = given.targetSize.x == 0 ? wxSize(width, GetSize().y) : given.targetSize;
    // A fitted width comes with no height: keep the control's.
    if (size.y <= 0) {
        size.y = GetSize().y;
    }
    if (GetCount() > 0) {
        size.x = width;
    }
    // Rows with images are as wide as the face's width before its 2 pixels,
    // the fitted width, even when the skin left its target width to us.
    skin.targetSize.x = size.x;
    size.x += 2;

    const wxBitmap composed = SkinComposer(skin).ComposeSkinStrip(size, skin.cornerSize, true);
    if (composed.IsOk() && composed.GetWidth() >= kFaceFrames) {
        strip = new wxImageList(composed.GetWidth() / kFaceFrames, composed.GetHeight(), true,
                                kFaceFrames);
        strip->Add(composed);
    }
    SetMinSize(size);
    SetMaxSize(size);
    SetSize(size);
    Refresh();
}

wxFont zrbChoice::TextFont() const {
    wxFont font = GetFont();
    if (boldText) {
        font.SetWeight(wxFONTWEIGHT_BOLD);
    }
    return font;
}

void zrbChoice::FitToItems() {
    int widest = 0;
    {
        wxClientDC dc(this);
        dc.SetFont(TextFont());
        for (unsigned int i = 0; i < GetCount(); ++i) {
            widest = std::max(widest, dc.GetTextExtent(GetString(i)).x);
        }
    }
    const wxSize size(widest + GetButtonSize().x + 5, GetSize().y);
    SetInitialSize(size);
    SetMinSize(size);
    SetMaxSize(size);
    SetSize(size);
    skin.targetSize.x = size.x;
    if (skin.templateData) {
        SetSkin(skin);
    }
    Refresh();
}

int zrbChoice::AppendItem(const wxString& text, bool fit, int value, const wxString& description,
                          int image) {
    const int index = Append(text, new zrbItemData(description, value, 0, image));
    if (fit) {
        FitToItems();
    }
    return index;
}

int zrbChoice::AppendTaggedItem(const wxString& text, bool fit, int tag,
                                const wxString& description, int image) {
    const int index = Append(text, new zrbItemData(description, -1, tag, image));
    if (fit) {
        FitToItems();
    }
    return index;
}

int zrbChoice::AppendDescribed(const wxString& text, const wxString& description) {
    return AppendItem(text, true, -1, description, -1);
}

void zrbChoice::SetItemImages(const unsigned char* data, int size, int frames) {
    delete itemImages;
    itemImages = nullptr;
    if (data && size > 0 && frames >= 1) {
        wxLogNull quiet;
        const wxImage image =
            LoadEmbeddedImage(EmbeddedImage{data, static_cast<std::size_t>(size)});
        // A strip that is not a whole number of frames would be cut askew.
        if (image.IsOk() && image.GetWidth() % frames == 0) {
            const wxBitmap bitmap(image);
            itemImages =
                new wxImageList(bitmap.GetWidth() / frames, bitmap.GetHeight(), true, frames);
            itemImages->Add(bitmap);
        }
    }
    // Rows are measured again for the new images.
    if (auto* list = GetVListBoxComboPopup(); list && m_popup) {
        list->SetItemCount(list->GetItemCount());
    }
}

wxSize zrbChoice::DoGetBestSize() const {
    return GetSize();
}

void zrbChoice::PrepareBackground(wxDC& dc, const wxRect& rect, int) const {
    dc.DestroyClippingRegion();
    dc.SetClippingRegion(rect);
}

// The toolkit counts the drop-down list's window, a top-level child of the
// control, as a child that takes the focus in its place, and so makes the
// control unfocusable once the list exists: Tab passed it by, and a click
// gave it a focus that the keys never reached. It has no other children.
void zrbChoice::SetCanFocus(bool) {
    wxOwnerDrawnComboBox::SetCanFocus(true);
}

void zrbChoice::ShowPopup() {
    listPick = wxNOT_FOUND;
    wxOwnerDrawnComboBox::ShowPopup();
}

// A letter typed in the open list picks its item at once; the Enter or click
// that then closes the list picks the same item again, which the parent has
// heard of already. Told apart as the toolkit queues each pick: the
// letter's while the list is open, the closing one once it has closed.
void zrbChoice::QueueEvent(wxEvent* event) {
    if (event->GetEventType() == wxEVT_COMBOBOX) {
        const int item = static_cast<wxCommandEvent*>(event)->GetInt();
        if (IsPopupShown()) {
            listPick = item;
        } else if (std::exchange(listPick, wxNOT_FOUND) == item) {
            delete event;
            return;
        }
    }
    wxOwnerDrawnComboBox::QueueEvent(event);
}

int zrbChoice::FaceLook() const {
    if (IsPopupShown()) {
        return kPressed;
    }
    if (!IsEnabled()) {
        return kDisabled;
    }
    if (m_btnState & wxCONTROL_PRESSED) {
        return kPressed;
    }
    if (m_btnState & wxCONTROL_CURRENT) {
        return kHover;
    }
    return kNormal;
}

void zrbChoice::DrawFrame(wxDC& dc, int frame) {
    if (strip && frame < strip->GetImageCount()) {
        strip->Draw(frame, dc, 0, 0, wxIMAGELIST_DRAW_TRANSPARENT);
    }
}

void zrbChoice::DrawButton(wxDC& dc, const wxRect&, int) {
    if (!strip || strip->GetImageCount() == 0) {
        return;
    }
    const wxColour back = GetParent()->GetBackgroundColour();
    dc.SetPen(wxPen(back, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(back, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(wxRect(GetClientAreaOrigin(), GetClientSize()));
    DrawFrame(dc, FaceLook());
    if (focusFrame && HasFocus()) {
        DrawFrame(dc, kFocus);
    }
}

void zrbChoice::OnPaint(wxPaintEvent& event) {
    if (!strip || !m_popupInterface) {
        event.Skip();
        return;
    }
    // GTK buffers the window itself.
    wxPaintDC dc(this);
    DrawButton(dc, m_btnArea, 0);
    const wxRect text = GetTextRect();
    dc.SetFont(GetFont());
    dc.SetClippingRegion(text);
    m_popupInterface->PaintComboControl(dc, text);
}

void zrbChoice::OnDrawBackground(wxDC& dc, const wxRect& rect, int, int flags) const {
    dc.SetPen(*wxTRANSPARENT_PEN);
    PrepareBackground(dc, rect, flags);
    if (flags & wxODCB_PAINTING_CONTROL) {
        return;
    }
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    dc.SetBrush(wxBrush(selected ? colListSelBack : colListBack, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(rect);
}

void zrbChoice::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    const bool valid = item >= 0 && item < static_cast<int>(GetCount());
    wxRect area(rect);
    if (flags & wxODCB_PAINTING_CONTROL) {
        const int look = FaceLook();
        wxColour colour = colNormal;
        if (look == kPressed) {
            colour = colPressed;
            area.Offset(1, 1);
        } else if (look == kDisabled) {
            colour = colDisabled;
        } else if (look == kHover) {
            colour = colHover;
        }
        dc.SetFont(TextFont());
        dc.SetTextForeground(colour);
        dc.SetBackgroundMode(wxTRANSPARENT);
        area.x += textMargin;
        area.width -= textMargin;
        if (valid) {
            dc.DrawLabel(GetString(item), area, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        }
        return;
    }
    if (!valid) {
        return;
    }
    dc.SetTextForeground((flags & wxODCB_PAINTING_SELECTED) ? colListSelText : colListText);
    int indent = textMargin;
    const zrbItemData* data = ItemData(item);
    if (itemImages && data && data->image >= 0 && data->image < itemImages->GetImageCount()) {
        const wxSize size = itemImages->GetSize();
        // An image taller than itemHeight makes the row as tall: it starts at
        // the row's top rather than above it, where the row clips it.
        itemImages->Draw(data->image, dc, area.x, area.y + std::max(0, (itemHeight - size.y) / 2),
                         wxIMAGELIST_DRAW_TRANSPARENT);
        indent += size.x;
    }
    area.x += indent;
    area.width -= indent;
    dc.DrawLabel(GetString(item), area, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

wxCoord zrbChoice::OnMeasureItem(size_t) const {
    if (itemImages) {
        return std::max(itemHeight, itemImages->GetSize().y);
    }
    return itemHeight;
}

wxCoord zrbChoice::OnMeasureItemWidth(size_t) const {
    return itemImages ? skin.targetSize.x : -1;
}

const zrbItemData* zrbChoice::ItemData(int item) const {
    if (item < 0 || item >= static_cast<int>(GetCount()) || !HasClientObjectData()) {
        return nullptr;
    }
    return dynamic_cast<const zrbItemData*>(GetClientObject(item));
}

void zrbChoice::SetHot(bool hot) {
    const int state = hot ? (m_btnState | wxCONTROL_CURRENT) : (m_btnState & ~wxCONTROL_CURRENT);
    if (state != m_btnState) {
        m_btnState = state;
        Refresh();
    }
}

// Not passed on: the toolkit's own hover tracking of the button would undo
// the hover look.
void zrbChoice::OnMotion(wxMouseEvent&) {
    SetHot(true);
}

void zrbChoice::OnLeave(wxMouseEvent&) {
    SetHot(false);
}

void zrbChoice::OnListMotion(wxMouseEvent& event) {
    event.Skip();
    auto* list = GetVListBoxComboPopup();
    if (!list || !m_popup || !wxRect(m_popup->GetClientSize()).Contains(event.GetPosition())) {
        return;
    }
    // The list's own GetItemAtPosition reaches the window's hit test in 3.2.
    const int row = list->VirtualHitTest(event.GetY());
    // The row the pop-up shows stays as it is; a row whose pop-up a close-up
    // hid shows it again once the list is open anew.
    if (row == wxNOT_FOUND || (row == lastItem && popup->IsShown())) {
        return;
    }
    lastItem = row;
    const zrbItemData* data = ItemData(row);
    if (!data || data->description.empty()) {
        popup->Hide();
        return;
    }
    popup->SetText(data->description);
    if (popup->lines.empty()) {
        popup->Hide();
        return;
    }
    ShowPopupFor(row);
}

// Beside the row: the drop-down's top plus the row's place in the list,
// which is the control's height plus the rows above for a list below the
// control, and where the row is for a list above it or scrolled. On the
// right of the list, or on its left where the screen ends, and never off
// the screen.
void zrbChoice::ShowPopupFor(int row) {
    auto* list = GetVListBoxComboPopup();
    const wxRect dropDown = GetPopupWindow()->GetScreenRect();
    const wxPoint rowTop(dropDown.x, dropDown.y + list->GetItemRect(row).y);
    const int index = wxDisplay::GetFromPoint(rowTop);
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0 : index).GetGeometry();
    const wxSize size = popup->GetSize();
    int x = dropDown.GetRight() + 1;
    if (x + size.x > screen.GetRight() + 1 && dropDown.x - size.x >= screen.x) {
        x = dropDown.x - size.x;
    }
    x = std::max(screen.x, std::min(x, screen.GetRight() + 1 - size.x));
    const int y = std::max(screen.y, std::min(rowTop.y, screen.GetBottom() + 1 - size.y));
    popup->ShowAt(x, y);
}

void zrbChoice::OnListLeave(wxMouseEvent& event) {
    event.Skip();
    popup->Hide();
    lastItem = -1;
}

void zrbChoice::OnCloseUp(wxCommandEvent&) {
    popup->Hide();
}

// Queued, so the parent's handler runs after the toolkit has finished with
// the selection, and may even destroy this control.
void zrbChoice::OnSelect(wxCommandEvent& event) {
    wxCommandEvent choice(wxEVT_CHOICE, GetId());
    choice.SetInt(event.GetInt());
    GetParent()->GetEventHandler()->AddPendingEvent(choice);
}
