/*
 * A vertical fader: a FaderBtn knob child moves along a drawn track to the pixel that ValueToPixel
 * gives for the value. Clicks, drags, arrow keys and Ctrl or Alt clicks all end in SetValue.
 * SetValue clamps the value, moves the knob, sends wxEVT_FADER_CHANGED to the parent and may move
 * the fader's group through groupList. Values are plain numbers in scale mode 0; in modes 1 and 2
 * DbToValue and ValueToDb convert dB through powers of ten or of e. previousValue holds the last
 * value placed, and a new value equal to it is dropped; UpdateLayout puts previousValue outside
 * the range so the next placement always moves the knob.
 */
#include "zrbFader.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "TabNavigation.h"
#include "res/fader_knob0.xpm"
#include "res/fader_knob1.xpm"
#include "res/fader_knob2.xpm"
#include "res/fader_knob3.xpm"
#include "res/fader_knob4.xpm"

wxIMPLEMENT_DYNAMIC_CLASS(zrbFader, wxControl);

namespace {

// The knob's window id; HandlePress needs both this id and the knob as event object to treat a
// press as a knob drag.
constexpr int kKnobId = 23000;
// The "No group" menu item; group g's item has id kMenuNoGroup + g, so OnGroupMenu gets the group
// back by subtraction.
constexpr int kMenuNoGroup = 30000;
constexpr int kMenuLast = 30013;
constexpr int kGroupCount = 12;
const wxSize kDefaultSize(39, 200);

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(zrbFader, wxControl)
    EVT_MOTION(zrbFader::OnMotion)
    EVT_LEFT_DOWN(zrbFader::OnLeftDown)
    EVT_LEFT_DCLICK(zrbFader::OnLeftDown)
    EVT_LEFT_UP(zrbFader::OnLeftUp)
    EVT_KEY_DOWN(zrbFader::OnKeyDown)
    EVT_PAINT(zrbFader::OnPaint)
    EVT_SET_FOCUS(zrbFader::OnFocus)
    EVT_KILL_FOCUS(zrbFader::OnFocus)
    EVT_CONTEXT_MENU(zrbFader::OnContextMenu)
    EVT_MENU_RANGE(kMenuNoGroup, kMenuLast, zrbFader::OnGroupMenu)
    EVT_SIZE(zrbFader::OnSize)
    EVT_MOUSE_CAPTURE_LOST(zrbFader::OnCaptureLost)
wxEND_EVENT_TABLE()
// clang-format on

zrbFader::zrbFader() : knob(nullptr), groupList(nullptr) {
    // knob and groupList are nulled before Init because Init leaves them alone, while
    // ApplyKnobStyle, UpdateLayout and the destructor test them.
    Init();
}

zrbFader::zrbFader(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style)
    : knob(nullptr), groupList(nullptr) {
    Init();
    Create(parent, id, pos, size, style);
}

zrbFader::~zrbFader() {
    // A fader listed in a group list takes itself out of it before it goes.
    if (groupList) {
        groupList->Remove(this);
    }
}

void zrbFader::Init() {
    knobAlign = 1;
    knobStyle = 2;
    groupsEnabled = false;
    colTrackDark = wxColour(0, 0, 0);
    colTrackLight = wxColour(255, 255, 255);
    colScale = wxColour(128, 128, 128);
    colLabel = wxColour(255, 255, 255);
    dragging = false;
    dragOffset = 0;
    group = 0;
    minValue = 0.0f;
    maxValue = 1.0f;
    value = 0.0f;
    // -0.01 lies below the default minimum of 0, so the first placement is never taken for an
    // unchanged value.
    previousValue = -0.01f;
    gain = 0.0f;
    scaleMode = 0;
    step = 0.01f;
    fineStep = 0.001f;
    intScale = 1000;
    defaultValue = 0.0f;
    synchronous = false;
}

// Only the Init defaults come back; the knob and its bitmap, the scale marks, the group list and
// the track rectangle stay as they are.
void zrbFader::Reset() {
    Init();
}

bool zrbFader::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style) {
    // The knob does not exist yet, so this only loads knobBitmap, which the knob is then created
    // with.
    ApplyKnobStyle();
    const wxSize initial = size == wxDefaultSize ? kDefaultSize : size;
    // wxWANTS_CHARS lets arrow keys and Tab reach OnKeyDown; wxCLIP_CHILDREN keeps the fader's
    // painting off the knob.
    if (!wxControl::Create(parent, id, pos, initial, style | wxCLIP_CHILDREN | wxWANTS_CHARS,
                           wxDefaultValidator, "control")) {
        return false;
    }
    SetMinSize(initial);
    // OnPaint fills the whole client area itself, as wxAutoBufferedPaintDC expects of this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    knob = new FaderBtn(this, kKnobId, knobBitmap);
    UpdateLayout();
    PlaceValue();
    return true;
}

wxBorder zrbFader::GetDefaultBorder() const {
    return wxBORDER_NONE;
}

wxSize zrbFader::DoGetBestSize() const {
    return kDefaultSize;
}

void zrbFader::ApplyKnobStyle() {
    static const char* const* const images[] = {fader_knob0_xpm, fader_knob1_xpm, fader_knob2_xpm,
                                                fader_knob3_xpm, fader_knob4_xpm};
    // A style outside 0 to 4 leaves the knob with an invalid bitmap.
    knobBitmap = knobStyle >= 0 && knobStyle <= 4 ? wxBitmap(images[knobStyle]) : wxBitmap();
    if (knob) {
        knob->SetBitmap(knobBitmap);
    }
}

// Example: knob 20x10 in a 39x200 client gives track.y 10 and height 180; track.x is 18 for align
// 0, 23 for align 1 and 13 for align 2.
void zrbFader::UpdateLayout() {
    if (!knob) {
        return;
    }
    const wxSize k = knob->GetSize();
    const wxSize c = GetClientSize();
    track.width = 3;
    track.y = k.y / 2 + 5;
    track.height = c.y - 2 * track.y;
    switch (knobAlign) {
        case 0:
            track.x = c.x / 2 - 1;
            break;
        case 1:
            track.x = c.x - 3 - k.x / 2 - 3;
            break;
        case 2:
            track.x = k.x / 2 + 3;
            break;
        default:
            track.x = 0;
            break;
    }
    // One step below the minimum matches no clamped value, so the next PlaceValue or SetValue
    // moves the knob.
    previousValue = minValue - step;
}

// Example: range 0 to 1, track.y 10, height 180: v 0.25 gives (1 - 0.25) * 180 = 135, plus 10 is
// pixel 145. Long double keeps a huge float range from overflowing; a NaN result puts the value at
// the bottom, and the clamp keeps the int cast in range.
int zrbFader::ValueToPixel(float v) const {
    const long double range = static_cast<long double>(maxValue) - minValue;
    // An empty range puts every value at the bottom.
    const long double fraction = range > 0 ? (v - static_cast<long double>(minValue)) / range : 0;
    const long double y = std::trunc((1 - fraction) * track.height) + track.y;
    if (std::isnan(y)) {
        return track.y + track.height;
    }
    return static_cast<int>(std::clamp<long double>(y, -1e6L, 1e6L));
}

// The inverse of ValueToPixel: pixel 145 gives 0 + 1 * (190 - 145) / 180 = 0.25. The result is not
// clamped; SetValue does that.
float zrbFader::PixelToValue(int y) const {
    // A track without height maps no pixel to a value.
    if (track.height <= 0) {
        return value;
    }
    const double range = static_cast<double>(maxValue) - minValue;
    return static_cast<float>(minValue + range * (track.height + track.y - y) / track.height);
}

void zrbFader::MoveKnob() {
    if (!knob) {
        return;
    }
    const wxSize k = knob->GetSize();
    // The knob is centred on track.x + 1, the middle of the 3-pixel track, and on the value's
    // pixel.
    knob->Move(track.x + 1 - k.x / 2, ValueToPixel(value) - k.y / 2);
}

float zrbFader::InRange(float v) const {
    return std::min(std::max(v, minValue), maxValue);
}

// Places the clamped value without sending an event or moving the group.
void zrbFader::PlaceValue() {
    const float v = InRange(value);
    if (v != previousValue) {
        value = v;
        MoveKnob();
        previousValue = value;
    }
}

// Example: -20 dB gives 0.1 in mode 1 and e^-1, about 0.368, in mode 2.
float zrbFader::DbToValue(float db) const {
    switch (scaleMode) {
        case 1:
            return static_cast<float>(std::pow(10.0, db / 20.0));
        case 2:
            return static_cast<float>(std::exp(db / 20.0));
        default:
            return db;
    }
}

float zrbFader::ValueToDb(float v) const {
    switch (scaleMode) {
        case 1:
            return static_cast<float>(20.0 * std::log10(v));
        case 2:
            return static_cast<float>(20.0 * std::log(v));
        default:
            return v;
    }
}

// NaN is ignored, and so is a clamped value equal to previousValue. value and the knob change
// before the event so a handler reads the new value. previousValue changes only afterwards, so
// SendChangeEvent measures the change from the old one.
void zrbFader::SetValue(float v, bool sendEvent, bool moveGroup) {
    if (std::isnan(v)) {
        return;
    }
    v = InRange(v);
    if (v == previousValue) {
        return;
    }
    value = v;
    MoveKnob();
    // A handler run at once may destroy this fader.
    wxWeakRef<zrbFader> alive(this);
    if (sendEvent) {
        SendChangeEvent(v);
    }
    // Each later step first checks that the handler did not destroy the fader.
    if (alive && moveGroup && groupList) {
        groupList->MoveGroup(this);
    }
    if (alive) {
        previousValue = value;
    }
}

void zrbFader::SetValueAndNotify(float v, bool moveGroup) {
    SetValue(v, true, moveGroup);
}

void zrbFader::SetValueDb(float db, bool moveGroup) {
    SetValue(DbToValue(db), false, moveGroup);
}

// dB scales step by 1 dB, or 0.1 dB fine. UpdateLayout's reset of previousValue makes the SetValue
// that follows always place the minimum and move the group, without an event.
void zrbFader::SetRangeDb(float minDb, float maxDb, int mode) {
    step = 1.0f;
    fineStep = 0.1f;
    scaleMode = mode;
    minValue = DbToValue(minDb);
    maxValue = DbToValue(maxDb);
    UpdateLayout();
    SetValue(minValue, false, true);
}

void zrbFader::SetDefaultDb(float db) {
    defaultValue = InRange(DbToValue(db));
}

float zrbFader::GetValueDb() const {
    return ValueToDb(value);
}

float zrbFader::GetMinDb() const {
    return ValueToDb(minValue);
}

float zrbFader::GetMaxDb() const {
    return ValueToDb(maxValue);
}

int zrbFader::AddScaleMark(float db, const wxString& text) {
    marks.push_back({DbToValue(db), text});
    return static_cast<int>(marks.size()) - 1;
}

// In mode 2 the gain is 10^(dB/20) of the 20·ln dB value; example: v = e^-1 gives -20 dB and gain
// 0.1. In the other modes the gain is the value itself.
void zrbFader::SendChangeEvent(float v) {
    const float db = ValueToDb(v);
    auto gainOf = [this](float position, float level) {
        return scaleMode == 2 ? static_cast<float>(std::pow(10.0, level / 20.0)) : position;
    };
    gain = gainOf(v, db);
    wxzrbFaderEvent event(wxEVT_FADER_CHANGED, GetId());
    event.SetEventObject(this);
    event.scaleMode = scaleMode;
    event.gain = gain;
    event.db = db;
    // Changes since the previous value; none after a fresh layout, whose
    // previous value lies outside the range.
    if (previousValue >= minValue && previousValue <= maxValue) {
        const float previousDb = ValueToDb(previousValue);
        event.gainChange = gain - gainOf(previousValue, previousDb);
        event.dbChange = db - previousDb;
    }
    event.extra = 0;
    // The integer value is the value times intScale, truncated: 0.25 * 1000 gives 250. NaN becomes
    // 0, and the result is clamped to the int range.
    double scaled = std::trunc(v * static_cast<float>(intScale));
    if (std::isnan(scaled)) {
        scaled = 0;
    }
    event.SetInt(static_cast<int>(std::clamp<double>(scaled, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max())));
    wxEvtHandler* target = GetParent()->GetEventHandler();
    // A synchronous event runs the parent's handler at once, and that handler may destroy the
    // fader; otherwise the event is queued.
    if (synchronous) {
        target->ProcessEvent(event);
    } else {
        target->AddPendingEvent(event);
    }
}

// One arrow-key step up or down, in dB in the dB scales.
bool zrbFader::Step(bool up, bool fine) {
    // Example in mode 1: value 0.1 (-20 dB) stepped up by 1 becomes -19 dB, about 0.112. Returns
    // false when a handler destroyed the fader.
    const float amount = (fine ? fineStep : step) * (up ? 1 : -1);
    const float next = scaleMode == 0 ? value + amount : DbToValue(GetValueDb() + amount);
    // Assigning value here still leads to an event, because SetValue compares with previousValue,
    // not with value.
    value = up ? std::min(next, maxValue) : std::max(next, minValue);
    wxWeakRef<zrbFader> alive(this);
    SetValueAndNotify(value);
    if (alive) {
        Refresh();
    }
    return alive;
}

void zrbFader::OnKeyDown(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code == WXK_UP || code == WXK_DOWN) {
        Step(code == WXK_UP, event.ShiftDown());
    } else if (code == WXK_TAB) {
        NavigateOnTab(this, event);
    } else {
        event.Skip();
    }
}

void zrbFader::OnLeftDown(wxMouseEvent& event) {
    HandlePress(event);
}

void zrbFader::HandlePress(wxMouseEvent& event) {
    wxWeakRef<zrbFader> alive(this);
    // Ctrl or Alt click returns to defaultValue. A press on the knob starts a captured drag. A
    // press on the track jumps the value to that pixel.
    if (event.ControlDown() || event.AltDown()) {
        value = defaultValue;
        SetValueAndNotify(value);
    } else if (knob && event.GetEventObject() == knob && event.GetId() == kKnobId) {
        dragging = true;
        dragOffset = event.GetX();
        if (!HasCapture()) {
            CaptureMouse();
        }
    } else if (track.Contains(event.GetPosition())) {
        SetValueAndNotify(PixelToValue(event.GetY()));
    }
    // The focus lets arrow keys work after a click; a destroyed fader is not touched.
    if (alive && !HasFocus()) {
        SetFocus();
    }
}

void zrbFader::OnMotion(wxMouseEvent& event) {
    if (dragging) {
        SetValueAndNotify(PixelToValue(event.GetY() - dragOffset));
    }
}

void zrbFader::OnLeftUp(wxMouseEvent& event) {
    if (!dragging) {
        return;
    }
    const int y = event.GetY() - dragOffset;
    dragging = false;
    dragOffset = 0;
    if (HasCapture()) {
        ReleaseMouse();
    }
    // GTK drops the motion of a pointer that moved before the press was
    // answered: the release alone tells where a quick drag ended. Released
    // where the knob stands, the value stays as it is.
    if (y != ValueToPixel(value)) {
        SetValueAndNotify(PixelToValue(y));
    }
}

// A lost capture ends the drag and keeps the value the last motion set.
void zrbFader::OnCaptureLost(wxMouseCaptureLostEvent&) {
    dragging = false;
    dragOffset = 0;
    if (HasCapture()) {
        ReleaseMouse();
    }
}

// Repaints so the focus frame appears or goes.
void zrbFader::OnFocus(wxFocusEvent& event) {
    Refresh();
    event.Skip();
}

// The new size moves the track, and the knob is placed again for it.
void zrbFader::OnSize(wxSizeEvent&) {
    UpdateLayout();
    PlaceValue();
    Refresh();
}

wxColour zrbFader::GroupColour(int group) {
    static const wxColour colours[] = {
        {0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255}, {255, 255, 0},
        {0, 255, 255}, {255, 0, 255}, {128, 0, 0},   {0, 128, 0}, {0, 0, 128},
        {128, 128, 0}, {0, 128, 128}, {128, 0, 128},
    };
    // Groups 0 to 12 have their own colour; any other group gets group 0's.
    return group >= 0 && group <= kGroupCount ? colours[group] : colours[0];
}

std::unique_ptr<wxMenu> zrbFader::BuildGroupMenu() const {
    auto menu = std::make_unique<wxMenu>();
    menu->AppendCheckItem(kMenuNoGroup, _("No group"));
    menu->AppendSeparator();
    for (int g = 1; g <= kGroupCount; ++g) {
        menu->AppendCheckItem(kMenuNoGroup + g, wxString::Format(_("Group %d"), g));
    }
    // The current group's item is shown checked.
    if (group >= 0 && group <= kGroupCount) {
        menu->Check(kMenuNoGroup + group, true);
    }
    return menu;
}

void zrbFader::ShowGroupMenu(const wxPoint& at) {
    std::unique_ptr<wxMenu> menu = BuildGroupMenu();
    PopupMenu(menu.get(), at);
}

void zrbFader::OnContextMenu(wxContextMenuEvent& event) {
    if (!groupsEnabled) {
        return;
    }
    const wxPoint pos = event.GetPosition();
    // A context menu from the keyboard has no position, so the menu opens at the fader's centre.
    ShowGroupMenu(pos == wxDefaultPosition ? wxPoint(GetSize().x / 2, GetSize().y / 2)
                                           : ScreenToClient(pos));
}

void zrbFader::OnGroupMenu(wxCommandEvent& event) {
    group = event.GetId() - kMenuNoGroup;
    if (knob) {
        knob->groupColour = GroupColour(group);
        knob->Refresh();
    }
}

void zrbFader::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(wxRect(GetClientSize()));
    DrawScale(dc);
    // The track is a dark line at track.x and a light one two pixels to the right, from track.y to
    // its bottom.
    const int bottom = track.y + track.height;
    dc.SetPen(wxPen(colTrackDark, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(track.x, track.y, track.x, bottom);
    dc.SetPen(wxPen(colTrackLight, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(track.x + 2, track.y, track.x + 2, bottom);
    if (HasFocus()) {
        DrawFocus(dc);
    }
}

void zrbFader::DrawScale(wxDC& dc) {
    wxFont font = *wxSMALL_FONT;
    font.SetPointSize(7);
    dc.SetFont(font);
    dc.SetPen(wxPen(colScale, 1, wxPENSTYLE_SOLID));
    dc.SetTextForeground(colLabel);
    int widest = 0;
    for (const Mark& mark : marks) {
        widest = std::max(widest, dc.GetTextExtent(mark.label).x);
    }
    // Labels line up on the widest one. With align 1 a label ends at widest and its line runs from
    // widest + 2 to the right edge. With align 2 the line stops at cw - 5 - widest and the label
    // ends at cw - 4. Other aligns draw lines only.
    const int ox = 0, cw = GetClientSize().x;
    for (const Mark& mark : marks) {
        const int y = ValueToPixel(mark.value);
        const wxSize text = dc.GetTextExtent(mark.label);
        const int top = y - text.y / 2;
        switch (knobAlign) {
            case 1:
                dc.DrawLine(ox + widest + 2, y, ox + cw - 1, y);
                dc.DrawText(mark.label, ox + widest - text.x, top);
                break;
            case 2:
                dc.DrawLine(ox + 1, y, ox + cw - 5 - widest, y);
                dc.DrawText(mark.label, ox + cw - 4 - text.x, top);
                break;
            default:
                dc.DrawLine(ox + 1, y, ox + cw - 1, y);
                break;
        }
    }
}

// A dotted frame around the knob's path, inverted: the difference with
// white inverts and a second drawing restores exactly.
void zrbFader::DrawFocus(wxDC& dc) {
    // The frame is as wide as the knob bitmap, or the knob window if the bitmap is invalid,
    // centred on the track and 8 pixels in from top and bottom.
    const int width = knobBitmap.IsOk() ? knobBitmap.GetWidth() : (knob ? knob->GetSize().x : 0);
    const wxSize c = GetClientSize();
    const wxRect frame(track.x + 1 - width / 2, 8, width, c.y - 16);
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc) {
        gc->SetCompositionMode(wxCOMPOSITION_DIFF);
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    } else {
        dc.SetLogicalFunction(wxINVERT);
    }
    wxPen pen(*wxWHITE, 1, wxPENSTYLE_DOT);
    pen.SetCap(wxCAP_BUTT);
    dc.SetPen(pen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(frame);
    if (gc) {
        gc->SetCompositionMode(wxCOMPOSITION_OVER);
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    } else {
        dc.SetLogicalFunction(wxCOPY);
    }
}
