/*
 * Keeps a scroll offset and a zoom factor per axis for a window that paints everything itself. The
 * virtual size is the client size, or a given base, times the zoom, and Scroll clamps the offset
 * into that area. PrepareDC shifts and clips a device context so that drawing in virtual
 * coordinates lands in the visible part. The zoom setters clamp the factor, resize the virtual
 * area and then call OnZoomChanged before any refresh.
 */
#include "scrlBase.h"

#include <wx/dc.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(scrlBase, wxWindow);

namespace {
const double kDefaultMaxZoomX = 500.0;
const double kDefaultMaxZoomY = 20.0;

}  // namespace

scrlBase::scrlBase() {
    Init();
}

scrlBase::scrlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style) {
    Init();
    Create(parent, id, pos, size, style);
}

void scrlBase::Init() {
    SetBackgroundColour(*wxWHITE);
    scrollX = 0;
    scrollY = 0;
    zoomX = 1.0;
    zoomY = 1.0;
    maxZoomX = kDefaultMaxZoomX;
    maxZoomY = kDefaultMaxZoomY;
}

bool scrlBase::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style) {
    bool created = wxWindow::Create(parent, id, pos, size, style, "panel");
    if (created) {
        // The paint background style and the empty erase handler leave every pixel to the paint
        // handlers.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
    }
    return created;
}

void scrlBase::Reset() {
    Init();
}

void scrlBase::PrepareDC(wxDC& dc) {
    dc.SetDeviceOrigin(-scrollX, -scrollY);
    wxSize client = GetClientSize();
    dc.SetClippingRegion(scrollX, scrollY, client.x, client.y);
}

void scrlBase::Scroll(int x, int y, bool refresh) {
    wxSize client = GetClientSize();
    wxSize virt = GetVirtualSize();
    scrollX = x;
    // Example: with client 400, virtual 1000 and x 700, the offset becomes 600, the last one that
    // keeps the client inside the virtual area.
    if (x < 0) {
        scrollX = 0;
    } else if (x + client.x > virt.x) {
        scrollX = virt.x - client.x;
    }
    scrollY = y;
    if (y < 0) {
        scrollY = 0;
    } else if (y + client.y > virt.y) {
        scrollY = virt.y - client.y;
    }
    if (refresh) {
        Refresh();
    }
}

void scrlBase::UpdateVirtualSize(int w, int h, bool refresh) {
    wxSize client = GetClientSize();
    // -1 for either side means the current client size; any other w and h are the unzoomed base.
    int baseW = w == -1 ? client.x : w;
    int baseH = h == -1 ? client.y : h;
    SetVirtualSize(static_cast<int>(baseW * zoomX), static_cast<int>(baseH * zoomY));
    if (refresh) {
        Refresh();
    }
}

void scrlBase::ApplyZoomToVirtualSize(bool refresh) {
    wxSize client = GetClientSize();
    SetVirtualSize(static_cast<int>(client.x * zoomX), static_cast<int>(client.y * zoomY));
    OnZoomChanged();
    if (refresh) {
        Refresh();
    }
}

double scrlBase::ClampZoom(double f, double limit) {
    // Written so that NaN also ends at 1.
    if (!(f >= 1.0)) {
        return 1.0;
    }
    // Example: f 800 with limit 500 gives 500, and a limit below 1 is raised to 1, so the result
    // never drops under 1.
    return std::min(f, std::max(limit, 1.0));
}

void scrlBase::SetZoom(double f, bool refresh) {
    zoomX = ClampZoom(f, maxZoomX);
    zoomY = ClampZoom(f, maxZoomY);
    ApplyZoomToVirtualSize(refresh);
}

void scrlBase::SetZoomX(double f, bool refresh) {
    if (f == zoomX) {
        return;
    }
    zoomX = ClampZoom(f, maxZoomX);
    ApplyZoomToVirtualSize(refresh);
}

void scrlBase::SetZoomY(double f, bool refresh) {
    if (f == zoomY) {
        return;
    }
    zoomY = ClampZoom(f, maxZoomY);
    ApplyZoomToVirtualSize(refresh);
}

void scrlBase::OnEraseBackground(wxEraseEvent&) {
    // The paint handlers cover the whole window.
}

// clang-format off
wxBEGIN_EVENT_TABLE(scrlBase, wxWindow)
    EVT_ERASE_BACKGROUND(scrlBase::OnEraseBackground)
wxEND_EVENT_TABLE()
