#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/menu.h>

#include <memory>
#include <vector>

#include "FaderBtn.h"
#include "FaderList.h"
#include "wxzrbFaderEvent.h"

// A vertical mixing-desk fader: a track, a knob from one of five images,
// scale marks with labels, and a linear or decibel value. Every change the
// user makes is sent to the parent as a wxzrbFaderEvent. Owners set the
// public members directly.
class zrbFader : public wxControl {
  public:
    struct Mark {
        float value;
        wxString label;
    };

    zrbFader();
    zrbFader(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0);
    ~zrbFader() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    void SetValue(float v, bool sendEvent, bool moveGroup);
    // Sets the value with a change event and, unless told not to, the group
    // move.
    void SetValueAndNotify(float v, bool moveGroup = true);
    void SetValueDb(float db, bool moveGroup);
    void SetRangeDb(float minDb, float maxDb, int mode);
    void SetDefaultDb(float db);
    float GetValueDb() const;
    float GetMinDb() const;
    float GetMaxDb() const;
    int ValueToPixel(float v) const;
    int AddScaleMark(float db, const wxString& text);
    void ApplyKnobStyle();
    void UpdateLayout();
    void Reset();

    float DbToValue(float db) const;
    float ValueToDb(float v) const;
    // The marker colour of a group; black beyond the table.
    static wxColour GroupColour(int group);
    // The group menu as the context menu shows it.
    std::unique_ptr<wxMenu> BuildGroupMenu() const;
    // A press on the fader, or one forwarded by the knob (id 23000).
    void HandlePress(wxMouseEvent& event);

    int knobAlign;
    int knobStyle;
    bool groupsEnabled;
    wxColour colTrackDark;
    wxColour colTrackLight;
    wxColour colScale;
    wxColour colLabel;
    bool dragging;
    int dragOffset;
    std::vector<Mark> marks;
    int group;
    FaderBtn* knob;
    wxBitmap knobBitmap;
    wxRect track;
    float minValue;
    float maxValue;
    float value;
    float previousValue;
    float gain;
    int scaleMode;
    float step;
    float fineStep;
    int intScale;
    float defaultValue;
    bool synchronous;
    FaderList* groupList;

  protected:
    wxSize DoGetBestSize() const override;
    wxBorder GetDefaultBorder() const override;

  private:
    void Init();
    void MoveKnob();
    void PlaceValue();
    // v limited to minValue..maxValue.
    float InRange(float v) const;
    float PixelToValue(int y) const;
    void SendChangeEvent(float v);
    // One arrow-key step; false when a change handler destroyed the fader.
    bool Step(bool up, bool fine);
    void ShowGroupMenu(const wxPoint& at);
    void DrawScale(wxDC& dc);
    void DrawFocus(wxDC& dc);

    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnGroupMenu(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxDECLARE_DYNAMIC_CLASS(zrbFader);
    wxDECLARE_EVENT_TABLE();
};
