#pragma once

#include <wx/imaglist.h>
#include <wx/odcombo.h>

#include "ButtonSkin.h"
#include "InfoPop.h"
#include "zrbItemData.h"

// A read-only drop-down choice with a skinned face (normal, open or
// pressed, disabled, hover and focus frames) that sizes itself to its
// widest item. Items carry a description, shown in a pop-up beside the
// open list while the pointer rests on the item, and may show an image.
// A selection reaches the parent as a queued wxEVT_CHOICE. Owners set the
// public members directly.
class zrbChoice : public wxOwnerDrawnComboBox {
  public:
    zrbChoice();
    zrbChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, const wxArrayString& choices = wxArrayString(),
              long style = 0);
    ~zrbChoice() override;

    // Composes the six face frames from a skin of three template frames:
    // normal, pressed, hover.
    void SetSkin(const ButtonSkin& skin);
    // Makes the control as wide as its widest item and the drop button.
    void FitToItems();
    int AppendItem(const wxString& text, bool fit, int value, const wxString& description,
                   int image = -1);
    int AppendTaggedItem(const wxString& text, bool fit, int tag, const wxString& description,
                         int image = -1);
    // Appends and fits the width at once.
    int AppendDescribed(const wxString& text, const wxString& description);
    // Item images from a PNG strip of equal frames.
    void SetItemImages(const unsigned char* data, int size, int frames);

    void PrepareBackground(wxDC& dc, const wxRect& rect, int flags) const override;
    // Keeps the control itself in the keyboard's focus order.
    void SetCanFocus(bool canFocus) override;
    // Each opening of the list starts without a pick from it.
    void ShowPopup() override;
    // Picks of the drop-down list reach the control through its queue.
    void QueueEvent(wxEvent* event) override;

    wxColour colPopupBack;
    wxColour colPopupText;
    wxColour colPopupTitle;
    wxColour colDisabled;
    wxColour colNormal;
    wxColour colHover;
    wxColour colPressed;
    wxColour colGreyText;
    wxColour colListSelBack;
    wxColour colListBack;
    wxColour colListSelText;
    wxColour colListText;
    int itemHeight;
    ButtonSkin skin;
    wxImageList* strip;
    wxImageList* itemImages;
    bool boldText;
    bool focusFrame;
    int lastItem;
    int textMargin;
    InfoPop* popup;

  protected:
    wxSize DoGetBestSize() const override;
    void DrawButton(wxDC& dc, const wxRect& rect, int flags) override;
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

    virtual void OnMotion(wxMouseEvent& event);
    virtual void OnLeave(wxMouseEvent& event);
    virtual void OnListMotion(wxMouseEvent& event);
    virtual void OnListLeave(wxMouseEvent& event);
    virtual void OnSelect(wxCommandEvent& event);
    virtual void OnCloseUp(wxCommandEvent& event);

  private:
    void Init();
    // The face of the control; the toolkit's own paint would cover it with
    // the text field's background.
    void OnPaint(wxPaintEvent& event);
    // The look of the face: the frame drawn and the text colour and shift.
    int FaceLook() const;
    void DrawFrame(wxDC& dc, int frame);
    // The item's data, or none for an item outside the list or added
    // without it.
    const zrbItemData* ItemData(int item) const;
    wxFont TextFont() const;
    void ShowPopupFor(int row);
    void SetHot(bool hot);

    // The item that a letter typed in the list picked during its present
    // opening; wxNOT_FOUND for none.
    int listPick;
};
