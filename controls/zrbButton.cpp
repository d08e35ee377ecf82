/*
 * Implements a skinned image button drawn from a strip of frames: by default frame 0 is normal, 1
 * pressed, 2 disabled, 3 disabled-on, 4 hover and 5 the focus outline. Create composes a default
 * skin through SkinComposer, and SetImages cuts the strip into an image list plus a hit region
 * taken from frame 0's opaque pixels, which gates every press and release. Mouse, key and timer
 * handlers share state, value and the mouse capture; clicks go to the parent as a button or
 * skin-click command event, queued unless synchronous. One timer serves either auto-repeat or
 * blinking, chosen by autoRepeat. Toggle buttons with a group id form radio groups in a static map
 * keyed by parent and group, kept current by Register and Unregister.
 */
#include "zrbButton.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/weakref.h>

#include <algorithm>
#include <map>
#include <vector>

#include "ImageLoader.h"
#include "Images.h"
#include "SkinComposer.h"
#include "TabNavigation.h"

wxDEFINE_EVENT(wxEVT_SKIN_BUTTON_CLICKED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(zrbButton, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(zrbButton, wxControl)
    EVT_MOTION(zrbButton::OnMotion)
    EVT_LEFT_DOWN(zrbButton::OnLeftDown)
    EVT_LEFT_DCLICK(zrbButton::OnLeftDown)
    EVT_LEFT_UP(zrbButton::OnLeftUp)
    EVT_KEY_DOWN(zrbButton::OnKeyDown)
    EVT_KEY_UP(zrbButton::OnKeyUp)
    EVT_PAINT(zrbButton::OnPaint)
    EVT_SET_FOCUS(zrbButton::OnSetFocus)
    EVT_KILL_FOCUS(zrbButton::OnKillFocus)
    EVT_LEAVE_WINDOW(zrbButton::OnLeave)
    EVT_TIMER(1, zrbButton::OnTimer)
    EVT_MOUSE_CAPTURE_LOST(zrbButton::OnCaptureLost)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// Must match the id in the EVT_TIMER entry of the table above, or the timer's ticks would not
// reach OnTimer.
constexpr int kTimerId = 1;
// Milliseconds before the second auto-repeat click; Press also resets repeatDelay to this value
// for each new press.
constexpr int kFirstRepeat = 500;
// Milliseconds per blink phase: each tick alternates between drawing the blink image and a normal
// repaint.
constexpr int kBlinkInterval = 500;

// Radio groups: per parent window and group id, the buttons listed there.
using GroupMap = std::map<wxWindow*, std::map<int, std::vector<zrbButton*>>>;

// A function-local static, built on first use; buttons leave it through Unregister, which erases
// emptied groups and parents.
GroupMap& RadioGroups() {
    static GroupMap groups;
    return groups;
}

// The opaque pixels of an image: where a press counts.
wxRegion OpaqueRegion(const wxImage& image) {
    wxRegion region;
    // Builds the region row by row from horizontal runs of opaque pixels; an image without alpha
    // is opaque everywhere.
    for (int y = 0; y < image.GetHeight(); ++y) {
        int start = -1;
        // Runs to x equal to the width so a run touching the right edge is closed by that extra
        // step. Example: alphas 0, 255, 255 in a 3-wide row open a run at x 1 and close it at x 3
        // as a 2-pixel span.
        for (int x = 0; x <= image.GetWidth(); ++x) {
            bool opaque = x < image.GetWidth() && (!image.HasAlpha() || image.GetAlpha(x, y) > 0);
            if (opaque && start < 0) {
                start = x;
            } else if (!opaque && start >= 0) {
                region.Union(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return region;
}

}  // namespace

zrbButton::zrbButton() {
    Init();
}

// wxDefaultSize is -1 by -1, so Create gives this button the 60 by 24 skin size.
zrbButton::zrbButton(wxWindow* parent, wxWindowID id, const wxPoint& pos) {
    Init();
    Create(parent, id, pos, wxDefaultSize);
}

zrbButton::~zrbButton() {
    // Leaves its radio group first so the static map holds no pointer to a destroyed button; the
    // image list is owned by the button.
    Unregister();
    timer.Stop();
    delete images;
}

void zrbButton::Init() {
    // Image indices of each look, read by the drawing methods; colours, repeat delays and group
    // bookkeeping also start here.
    imgNormal = 0;
    imgPressed = 1;
    imgDisabled = 2;
    imgDisabledOn = 3;
    imgHover = 4;
    imgFocus = 5;
    images = nullptr;
    hitRegion.Clear();
    frameSize = wxSize(0, 0);
    hoverEnabled = false;
    toggle = false;
    autoRepeat = false;
    value = false;
    fillBackground = true;
    passive = false;
    passiveImage = 0;
    synchronous = false;
    standardEvent = false;
    boldLabel = false;
    leftLabel = false;
    clickOnPress = false;
    // Group -1 means no radio group; groupParent and groupId record where the button is actually
    // listed, which Register and Unregister compare against.
    group = -1;
    blinkPhase = false;
    blinkImage = 0;
    state = 0;
    focusable = true;
    label.clear();
    colNormal = wxColour(0, 0, 0);
    colPressed = wxColour(0, 0, 0);
    colDisabled = wxColour(128, 128, 128);
    colHover = wxColour(0, 0, 0);
    repeatCount = 0;
    // Auto-repeat pacing: 500 ms before the first repeat, then 150 ms, dropping to 100 ms from the
    // tenth repeat, 50 ms from the twentieth and 20 ms from the fortieth (see OnTimer).
    repeatDelay = kFirstRepeat;
    repeatDelay0 = 150;
    repeatDelay10 = 100;
    repeatDelay20 = 50;
    repeatDelay40 = 20;
    hoverShown = false;
    groupParent = nullptr;
    groupId = -1;
}

void zrbButton::Reset() {
    // Returns the button to its freshly initialised state but keeps the window; Init nulls images
    // right after the delete, so no dangling pointer remains.
    Unregister();
    timer.Stop();
    delete images;
    Init();
    Refresh();
}

bool zrbButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    // wxWANTS_CHARS delivers Tab and Space to OnKeyDown, which passes Tab on through
    // NavigateOnTab.
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS, wxDefaultValidator,
                           "control")) {
        return false;
    }
    // Overwritten by SetImages once the skin strip is cut.
    frameSize = size;
    // The paint handler draws the whole background itself through DrawBackground, so the toolkit
    // need not erase first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    timer.SetOwner(this, kTimerId);
    SetFont(
        wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Tahoma"));

    // Default skin: the embedded three-frame template, expanded to six looks with 5-pixel unscaled
    // corners; an unspecified size of -1 becomes 60 by 24.
    ButtonSkin skin;
    skin.templateData = img_button_skin.data;
    skin.templateSize = static_cast<int>(img_button_skin.size);
    skin.templateFrames = 3;
    skin.targetSize = wxSize(size.x == -1 ? 60 : size.x, size.y == -1 ? 24 : size.y);
    skin.cornerSize = wxSize(5, 5);
    skin.expandFrames = true;
    skin.outputFrames = 6;
    SetSkin(skin);
    return true;
}

// Cuts the strip into its whole frames; a mask becomes alpha, so the hit
// area and the drawing agree on what is transparent.
void zrbButton::SetImages(wxImage strip, int frames) {
    delete images;
    images = nullptr;
    // At least one frame, so the width division below cannot divide by zero.
    frames = std::max(frames, 1);
    // The width is split evenly and leftover columns are dropped. Example: a 185-wide strip of 3
    // frames gives 61-pixel frames, leaving the last 2 columns unused.
    frameSize = strip.IsOk() ? wxSize(strip.GetWidth() / frames, strip.GetHeight()) : wxSize(0, 0);
    hitRegion.Clear();
    if (frameSize.x > 0 && frameSize.y > 0) {
        if (!strip.HasAlpha()) {
            strip.InitAlpha();
        }
        images = new wxImageList(frameSize.x, frameSize.y, true, frames);
        for (int i = 0; i < frames; ++i) {
            images->Add(
                wxBitmap(strip.GetSubImage(wxRect(wxPoint(i * frameSize.x, 0), frameSize))));
        }
        // Only frame 0 decides where presses count, whichever look is drawn.
        hitRegion = OpaqueRegion(strip.GetSubImage(wxRect(frameSize)));
    }
    // Fixes the control at one frame's size; an empty or invalid strip shrinks it to 0 by 0.
    SetSize(frameSize);
    SetMinSize(frameSize);
    SetMaxSize(frameSize);
    Refresh();
}

void zrbButton::SetImageStrip(const unsigned char* data, std::size_t size, int frames) {
    // Silences log messages while the embedded image is decoded; a null pointer gives an empty
    // button.
    wxLogNull quiet;
    SetImages(data ? LoadEmbeddedImage(EmbeddedImage{data, size}) : wxImage(), frames);
}

void zrbButton::SetBitmapStrip(const wxBitmap& strip, int frames, const wxColour& mask) {
    if (!strip.IsOk()) {
        SetImages(wxImage(), frames);
        return;
    }
    wxImage image = strip.ConvertToImage();
    // A mask colour is only applied to bitmaps without alpha; SetImages then turns it into alpha.
    if (!strip.HasAlpha() && mask.IsOk()) {
        image.SetMaskColour(mask.Red(), mask.Green(), mask.Blue());
    }
    SetImages(image, frames);
}

void zrbButton::SetSkin(const ButtonSkin& skin) {
    // A zero target width keeps the current window size.
    const wxSize target = skin.targetSize.x == 0 ? GetSize() : skin.targetSize;
    SkinComposer composer(skin);
    const wxBitmap strip = composer.ComposeSkinStrip(target, skin.cornerSize, true);
    // The frame count is read from the composer's own copy of the skin, whose templateFrames the
    // composed strip follows.
    SetImages(strip.IsOk() ? strip.ConvertToImage() : wxImage(), composer.skin.templateFrames);
    focusable = skin.focusable;
    fillBackground = skin.fillBackground;
    standardEvent = skin.standardEvent;
    leftLabel = skin.leftLabel;
    // Colours stay as they are unless the skin supplies them; SetImages has already requested a
    // repaint for the images.
    if (skin.useColours) {
        colNormal = skin.colNormal;
        colPressed = skin.colPressed;
        colDisabled = skin.colDisabled;
        colHover = skin.colHover;
        Refresh();
    }
}

void zrbButton::SetValue(bool on) {
    // Registers even when the value is unchanged, so setting a value makes a grouped button a
    // listed member.
    Register();
    if (on == value) {
        return;
    }
    // Other group members are not cleared here; only Flip, through SelectInGroup, does that.
    value = on;
    Refresh();
}

void zrbButton::SetGroup(int id) {
    group = id;
    Register();
}

void zrbButton::SetLabel(const wxString& text) {
    label = text;
    Refresh();
}

bool zrbButton::Enable(bool enable) {
    // Returns false when nothing changes.
    if (enable == IsEnabled()) {
        return false;
    }
    if (!enable) {
        // Disabling mid-press ends the press: the capture is released and the repeat timer
        // stopped.
        EndPress();
    }
    const bool changed = wxControl::Enable(enable);
    Refresh();
    // Update paints at once so the new look shows without waiting for idle time.
    Update();
    return changed;
}

bool zrbButton::AcceptsFocus() const {
    return focusable && !passive && wxControl::AcceptsFocus();
}

bool zrbButton::AcceptsFocusFromKeyboard() const {
    return AcceptsFocus();
}

wxSize zrbButton::DoGetBestSize() const {
    return frameSize;
}

bool zrbButton::HasImages() const {
    return images && images->GetImageCount() > 0;
}

bool zrbButton::ShowsFocus() const {
    return focusable && HasFocus();
}

void zrbButton::DrawBackground(wxDC& dc) {
    if (fillBackground) {
        // Fills with the parent's colour so transparent parts of the frame blend into the parent.
        const wxColour back = GetParent()->GetBackgroundColour();
        dc.SetPen(wxPen(back, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(back, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(wxRect(GetClientSize()));
    } else {
        dc.SetBackground(*wxTRANSPARENT_BRUSH);
        dc.Clear();
    }
}

void zrbButton::DrawImage(wxDC& dc, int index) {
    // Out-of-range indices draw nothing, so a strip with fewer frames simply lacks that look.
    if (images && index >= 0 && index < images->GetImageCount()) {
        images->Draw(index, dc, 0, 0, wxIMAGELIST_DRAW_TRANSPARENT);
    }
}

void zrbButton::DrawLabel(wxDC& dc, int look) {
    if (label.empty()) {
        return;
    }
    wxRect rect(GetClientSize());
    wxColour colour = colNormal;
    bool shifted = false;
    // Look numbers follow the default image indices: 1 pressed, 2 disabled, 4 hover, anything else
    // normal. Pressed text moves down-right by one pixel; disabled and hover text moves only when
    // the value is set.
    switch (look) {
        case 1:
            colour = colPressed;
            shifted = true;
            break;
        case 2:
            colour = colDisabled;
            shifted = value;
            break;
        case 4:
            colour = colHover;
            shifted = value;
            break;
        default:
            break;
    }
    if (shifted) {
        rect.Offset(1, 1);
    }
    wxFont font = GetFont();
    if (boldLabel) {
        font.SetWeight(wxFONTWEIGHT_BOLD);
    }
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    int align = wxALIGN_CENTRE;
    if (leftLabel) {
        // An 8-pixel indent for left-aligned labels.
        rect.x += 8;
        rect.width -= 8;
        align = wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL;
    }
    dc.DrawLabel(label, rect, align);
}

void zrbButton::DrawFocus(wxDC& dc) {
    // The focus look is a strip frame drawn over the current look rather than a drawn rectangle.
    DrawImage(dc, imgFocus);
}

void zrbButton::DrawLook(wxDC& dc, int index, int look) {
    // Background, frame, label and focus in this order, so a client DC outside OnPaint gets a
    // complete repaint.
    DrawBackground(dc);
    DrawImage(dc, index);
    DrawLabel(dc, look);
    if (ShowsFocus()) {
        DrawFocus(dc);
    }
}

// The look of a button at rest: pressed for a set toggle button.
void zrbButton::DrawRestingLook(wxDC& dc) {
    if (toggle && value) {
        DrawLook(dc, imgPressed, 1);
    } else {
        DrawLook(dc, imgNormal, 0);
    }
}

void zrbButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    DrawBackground(dc);
    // With four or fewer frames only the background is drawn.
    if (!images || images->GetImageCount() <= 3) {
        return;
    }
    if (passive) {
        DrawImage(dc, passiveImage);
        return;
    }
    int image = imgNormal;
    int look = 0;
    if (!IsEnabled()) {
        // A disabled toggle picks between the two disabled frames by its value; an enabled toggle
        // follows value, and a plain button follows state, which is 1 only while held.
        image = toggle && value ? imgDisabledOn : imgDisabled;
        look = 2;
    } else if (toggle) {
        image = value ? imgPressed : imgNormal;
        look = value ? 1 : 0;
    } else {
        image = state == 1 ? imgPressed : imgNormal;
        look = state;
    }
    DrawImage(dc, image);
    DrawLabel(dc, look);
    if (ShowsFocus()) {
        DrawFocus(dc);
    }
}

void zrbButton::SendClickEvent() {
    wxCommandEvent event(standardEvent ? wxEVT_BUTTON : wxEVT_SKIN_BUTTON_CLICKED, GetId());
    event.SetEventObject(this);
    // Carries the toggle value; plain buttons send 0 unless SetValue set it.
    event.SetInt(value ? 1 : 0);
    wxEvtHandler* target = GetParent()->GetEventHandler();
    // Synchronous delivery runs the handlers before returning, so they may destroy this button;
    // Click checks for that.
    if (synchronous) {
        target->ProcessEvent(event);
    } else {
        target->AddPendingEvent(event);
    }
}

bool zrbButton::Click() {
    // The weak reference turns null if a handler destroyed the button during a synchronous send;
    // callers stop touching members when Click returns false.
    wxWeakRef<zrbButton> alive(this);
    SendClickEvent();
    return alive;
}

void zrbButton::OnLeftDown(wxMouseEvent& event) {
    if (passive) {
        event.Skip();
        return;
    }
    if (!focusable) {
        // The focus the press would give this button goes on to the parent
        // at once. The parent itself, not the panel's way of passing it on
        // to its last focused child.
        GetParent()->wxWindow::SetFocus();
    } else if (!HasFocus()) {
        SetFocus();
    }
    // A press on a transparent pixel still takes the focus, but only the hit region starts a
    // press.
    if (hitRegion.Contains(event.GetPosition()) != wxInRegion) {
        return;
    }
    if (!HasCapture()) {
        // The capture sends the release and motions outside the button here as well; OnLeftUp uses
        // it to tell a press that started on this button.
        CaptureMouse();
    }
    state = 1;
    {
        // Drawn at once on a client DC instead of waiting for a paint.
        wxClientDC dc(this);
        DrawLook(dc, imgPressed, 1);
    }
    if (autoRepeat) {
        // Auto-repeat clicks now and on timer ticks; a plain button clicks on release.
        Press();
    } else if (clickOnPress) {
        // The press is the click: a toggle button flips now, as no release
        // completes this click.
        Flip();
        if (HasCapture()) {
            ReleaseMouse();
        }
        state = 0;
        Click();
    }
}

// The first click of an auto-repeat press, and the timer for the others.
void zrbButton::Press() {
    if (!Click()) {
        return;
    }
    // Each new press starts the acceleration over.
    repeatDelay = kFirstRepeat;
    repeatCount = 0;
    // A timer already running keeps its interval, so a repeated Press does not restart it.
    if (!timer.IsRunning()) {
        timer.Start(kFirstRepeat, wxTIMER_CONTINUOUS);
    }
}

void zrbButton::OnMotion(wxMouseEvent& event) {
    if (passive) {
        event.Skip();
        return;
    }
    wxClientDC dc(this);
    const bool inside = hitRegion.Contains(event.GetPosition()) == wxInRegion;
    if (HasCapture()) {
        // While held, leaving the hit region shows the normal look and re-entering shows the
        // pressed one; the repeat timer restarts on re-entry with the current delay if OnLeave
        // stopped it.
        if (inside) {
            DrawLook(dc, imgPressed, 1);
            if (autoRepeat && !timer.IsRunning()) {
                timer.Start(repeatDelay, wxTIMER_CONTINUOUS);
            }
        } else {
            DrawLook(dc, imgNormal, 0);
        }
    } else if (hoverEnabled && !hoverShown) {
        if (inside) {
            DrawImage(dc, imgHover);
            DrawLabel(dc, 4);
            hoverShown = true;
        } else {
            // Outside the hit region a plain repaint removes any hover look.
            Refresh();
        }
        if (ShowsFocus()) {
            DrawFocus(dc);
        }
    }
}

void zrbButton::OnLeftUp(wxMouseEvent& event) {
    if (passive) {
        event.Skip();
        return;
    }
    // Only a press that began on this button completes a click: a button
    // that clicked on press has given its capture back already.
    const bool pressed = HasCapture();
    if (pressed) {
        ReleaseMouse();
    }
    // A release outside the hit region never clicks or flips.
    if (hitRegion.Contains(event.GetPosition()) == wxInRegion) {
        if (pressed) {
            Flip();
            // Auto-repeat buttons click on press and on each tick, so the release adds none; if a
            // handler destroyed the button, nothing more is touched.
            if (!autoRepeat && !Click()) {
                return;
            }
        }
        // The resting look plus the hover frame, since the pointer is still over the button.
        state = 0;
        if (HasImages()) {
            wxClientDC dc(this);
            DrawRestingLook(dc);
            if (hoverEnabled) {
                DrawImage(dc, imgHover);
                DrawLabel(dc, 4);
                if (ShowsFocus()) {
                    DrawFocus(dc);
                }
            }
        }
    } else {
        // Release outside: the press is cancelled with no click and no flip.
        state = 0;
        Refresh();
    }
    if (autoRepeat) {
        StopTimer();
    }
}

void zrbButton::OnLeave(wxMouseEvent& event) {
    if (passive) {
        event.Skip();
        return;
    }
    // Lets the next entry draw the hover look again.
    hoverShown = false;
    if (HasImages()) {
        wxClientDC dc(this);
        DrawRestingLook(dc);
    }
    if (autoRepeat) {
        StopTimer();
    }
}

// No release will reach the button: a held auto-repeat button must not go
// on clicking, nor keep the mouse.
void zrbButton::EndPress() {
    if (HasCapture()) {
        ReleaseMouse();
    }
    state = 0;
    if (autoRepeat) {
        StopTimer();
    }
}

void zrbButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Ends the press without a click and repaints the resting look.
    EndPress();
    Refresh();
}

void zrbButton::StopTimer() {
    if (timer.IsRunning()) {
        timer.Stop();
    }
}

void zrbButton::OnTimer(wxTimerEvent&) {
    // Each tick clicks and re-arms the timer with the next delay. Example: after the 500 ms wait,
    // ten clicks come 150 ms apart, then ten at 100 ms, twenty at 50 ms and the rest at 20 ms.
    if (autoRepeat) {
        if (!Click()) {
            return;
        }
        // Delays change only at counts 0, 10, 20 and 40; between those repeatDelay stays.
        switch (repeatCount) {
            case 0:
                repeatDelay = repeatDelay0;
                break;
            case 10:
                repeatDelay = repeatDelay10;
                break;
            case 20:
                repeatDelay = repeatDelay20;
                break;
            case 40:
                repeatDelay = repeatDelay40;
                break;
            default:
                break;
        }
        // Restarting with the new interval measures it from this tick.
        timer.Start(repeatDelay, wxTIMER_CONTINUOUS);
        ++repeatCount;
        return;
    }
    // With the blink phase set, the blink image is drawn over the button; otherwise a repaint
    // restores the normal look. Each tick swaps the phase.
    if (blinkPhase) {
        wxClientDC dc(this);
        DrawImage(dc, blinkImage);
    } else {
        Refresh();
    }
    blinkPhase = !blinkPhase;
}

void zrbButton::Blink(bool on, int image) {
    blinkImage = image;
    blinkPhase = true;
    // Auto-repeat owns the timer, so blinking does nothing on such buttons.
    if (autoRepeat) {
        return;
    }
    if (on) {
        if (!timer.IsRunning()) {
            timer.Start(kBlinkInterval, wxTIMER_CONTINUOUS);
        }
    } else if (timer.IsRunning()) {
        timer.Stop();
        // Stopping repaints so the button does not stay on the blink image.
        Refresh();
    }
}

void zrbButton::StartRepeat() {
    // Starts repeating from code with one immediate click, unless the timer already runs.
    if (autoRepeat && !timer.IsRunning()) {
        Press();
    }
}

void zrbButton::StopRepeat() {
    if (autoRepeat) {
        StopTimer();
    }
}

void zrbButton::OnKeyDown(wxKeyEvent& event) {
    // Passive and unfocusable buttons pass keys on unhandled.
    if (passive || !focusable) {
        event.Skip();
        return;
    }
    if (event.GetKeyCode() == WXK_TAB) {
        NavigateOnTab(this, event);
    } else if (event.GetKeyCode() == WXK_SPACE) {
        // Space clicks like a release: a toggle flips first, so the look drawn below follows the
        // new value.
        Flip();
        if (!Click()) {
            return;
        }
        wxClientDC dc(this);
        if (toggle && !value) {
            DrawLook(dc, imgNormal, 0);
        } else {
            DrawLook(dc, imgPressed, 1);
        }
    } else {
        event.Skip();
    }
}

void zrbButton::OnKeyUp(wxKeyEvent& event) {
    {
        wxClientDC dc(this);
        // The background is redrawn before the look; Refresh afterwards repaints through OnPaint
        // too.
        DrawBackground(dc);
        if (event.GetKeyCode() == WXK_SPACE && HasImages()) {
            if (value) {
                DrawLook(dc, imgPressed, 1);
            } else {
                DrawLook(dc, imgNormal, 0);
            }
        }
    }
    Refresh();
    event.Skip();
}

void zrbButton::OnSetFocus(wxFocusEvent& event) {
    if (passive || !focusable) {
        // The toolkit ignores a focus change inside its focus-in handler.
        // A panel would give the focus back to its last focused child, this
        // button: focus the parent window itself.
        CallAfter([this] {
            if (HasFocus()) {
                GetParent()->wxWindow::SetFocus();
            }
        });
        return;
    }
    // A focus gained by a mouse press skips this repaint; OnLeftDown draws the pressed look
    // itself.
    if (!wxGetMouseState().LeftIsDown()) {
        Refresh();
    }
    event.Skip();
}

void zrbButton::OnKillFocus(wxFocusEvent& event) {
    // Repaints so the focus frame disappears.
    if (focusable && !passive) {
        Refresh();
    }
    event.Skip();
}

void zrbButton::Register() {
    // Lists the button under its current parent and group: a no-op when already listed there, a
    // move when either changed.
    wxWindow* parent = GetParent();
    // No group or no parent means the button leaves any group it was in.
    if (group == -1 || !parent) {
        Unregister();
        return;
    }
    if (groupParent == parent && groupId == group) {
        return;
    }
    Unregister();
    RadioGroups()[parent][group].push_back(this);
    groupParent = parent;
    groupId = group;
}

void zrbButton::Unregister() {
    // Removes the button only from the group recorded at registration, which may differ from the
    // current group, and prunes emptied entries so the map keeps no stale parents.
    if (!groupParent) {
        return;
    }
    GroupMap& groups = RadioGroups();
    auto parentEntry = groups.find(groupParent);
    if (parentEntry != groups.end()) {
        auto groupEntry = parentEntry->second.find(groupId);
        if (groupEntry != parentEntry->second.end()) {
            auto& list = groupEntry->second;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
            if (list.empty()) {
                parentEntry->second.erase(groupEntry);
            }
        }
        if (parentEntry->second.empty()) {
            groups.erase(parentEntry);
        }
    }
    groupParent = nullptr;
    groupId = -1;
}

void zrbButton::Flip() {
    // Plain buttons never change value; a toggle inverts alone or, in a group, becomes the set
    // member.
    if (!toggle) {
        return;
    }
    if (group == -1) {
        value = !value;
    } else {
        SelectInGroup();
    }
}

void zrbButton::SelectInGroup() {
    // Owners may set the group member directly: list every button of the
    // parent under the group it has now.
    for (wxWindow* sibling : GetParent()->GetChildren()) {
        if (auto* button = dynamic_cast<zrbButton*>(sibling)) {
            button->Register();
        }
    }
    // Clears and repaints every other set member, then sets this one. Example: with A, B and C in
    // group 2 and B set, flipping C clears B and sets C; a set button flipped again stays set.
    for (zrbButton* other : RadioGroups()[GetParent()][group]) {
        if (other != this && other->value) {
            other->value = false;
            other->Refresh();
        }
    }
    value = true;
}
