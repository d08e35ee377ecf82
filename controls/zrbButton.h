#pragma once

#include <wx/control.h>
#include <wx/imaglist.h>
#include <wx/region.h>
#include <wx/timer.h>

#include <cstddef>

#include "ButtonSkin.h"

// Sent to the parent when a skinned button is clicked (for an auto-repeat
// button on the press and repeatedly while held); the integer is the value.
wxDECLARE_EVENT(wxEVT_SKIN_BUTTON_CLICKED, wxCommandEvent);
#define EVT_SKIN_BUTTON_CLICKED(id, fn) \
    wx__DECLARE_EVT1(wxEVT_SKIN_BUTTON_CLICKED, id, wxCommandEventHandler(fn))

// A push, toggle, radio or auto-repeat button drawn from an image strip of
// frames: normal, pressed, disabled, disabled and set, hover, focus overlay.
// Only presses on the opaque pixels of frame 0 count. Owners set the public
// members directly.
class zrbButton : public wxControl {
  public:
    zrbButton();
    zrbButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition);
    ~zrbButton() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    void SetImageStrip(const unsigned char* data, std::size_t size, int frames);
    void SetBitmapStrip(const wxBitmap& strip, int frames, const wxColour& mask);
    void SetSkin(const ButtonSkin& skin);

    void SetValue(bool on);
    // Puts a toggle button into a radio group of its parent (-1: none);
    // pressing one button of a group releases the others.
    void SetGroup(int id);
    void SetLabel(const wxString& text) override;
    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override;
    bool AcceptsFocusFromKeyboard() const override;

    virtual void SendClickEvent();
    void Blink(bool on, int image);
    void StartRepeat();
    void StopRepeat();
    void Reset();

    int imgNormal;
    int imgPressed;
    int imgDisabled;
    int imgDisabledOn;
    int imgHover;
    int imgFocus;
    wxImageList* images;
    wxRegion hitRegion;
    wxSize frameSize;
    bool hoverEnabled;
    bool toggle;
    bool autoRepeat;
    bool value;
    bool fillBackground;
    bool passive;
    int passiveImage;
    bool synchronous;
    bool standardEvent;
    bool boldLabel;
    bool leftLabel;
    bool clickOnPress;
    int group;
    wxTimer timer;
    bool blinkPhase;
    int blinkImage;
    int state;
    bool focusable;
    wxString label;
    wxColour colNormal;
    wxColour colPressed;
    wxColour colDisabled;
    wxColour colHover;
    int repeatCount;
    int repeatDelay;
    int repeatDelay0;
    int repeatDelay10;
    int repeatDelay20;
    int repeatDelay40;
    bool hoverShown;

  protected:
    wxSize DoGetBestSize() const override;

  private:
    void Init();
    void SetImages(wxImage strip, int frames);
    void DrawBackground(wxDC& dc);
    void DrawImage(wxDC& dc, int index);
    void DrawLabel(wxDC& dc, int look);
    void DrawFocus(wxDC& dc);
    // Background, the image with its label look, and the focus overlay.
    void DrawLook(wxDC& dc, int index, int look);
    void DrawRestingLook(wxDC& dc);
    bool HasImages() const;
    bool ShowsFocus() const;
    // Sends the click; false when a handler run at once destroyed the
    // button, which must then touch nothing of itself.
    bool Click();
    void Press();
    // Ends a press that no release will complete.
    void EndPress();
    // A completed click of a toggle button: flips, or selects in its group.
    void Flip();
    void SelectInGroup();
    void Register();
    void Unregister();
    void StopTimer();

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    // The radio group this button is listed in, if any.
    wxWindow* groupParent;
    int groupId;

    wxDECLARE_DYNAMIC_CLASS(zrbButton);
    wxDECLARE_EVENT_TABLE();
};
