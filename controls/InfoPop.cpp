/*
 * A borderless frame kept off the taskbar, holding one panel that fills it and is painted by hand.
 * SetText splits and measures the lines and sizes the window to them. OnPaint, bound on the panel,
 * draws a bordered box and then each line one lineHeight apart, with the first line bold in the
 * title colour when boldTitle is set. ShowAt moves the window and shows it without activating it.
 */
#include "InfoPop.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>

#include <algorithm>

InfoPop::InfoPop() {
    Create(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
           wxBORDER_NONE | wxFRAME_NO_TASKBAR, "frame");
    // Init sets panel to null, so it must run before the panel is created below.
    Init();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    sizer->Add(panel, 1, wxEXPAND, 0);
    SetSizer(sizer);
    panel->Bind(wxEVT_PAINT, &InfoPop::OnPaint, this);
    panel->Bind(wxEVT_ERASE_BACKGROUND, &InfoPop::OnEraseBackground, this);
}

void InfoPop::Init() {
    borderColour = wxColour(192, 192, 192);
    margin = 4;
    boldTitle = true;
    titleColour = wxColour(0, 128, 255);
    textColour = wxColour(255, 255, 220);
    backColour = wxColour(64, 64, 96);
    lines.Clear();
    panel = nullptr;
    lineHeight = 0;
}

void InfoPop::SetText(const wxString& text) {
    lines.Clear();
    // wxTOKEN_STRTOK drops empty tokens, so "a\n\nb" gives two lines.
    wxStringTokenizer tokens(text, "\n", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        lines.Add(tokens.GetNextToken());
    }
    if (lines.empty()) {
        return;
    }
    wxClientDC dc(this);
    int width = 0;
    int height = 0;
    // The bold title can be wider. The loop below measures it again in the normal font and keeps
    // whichever width is larger.
    if (boldTitle) {
        dc.SetFont(GetFont().Bold());
        dc.GetTextExtent(lines[0], &width, &height);
    }
    dc.SetFont(GetFont());
    for (const wxString& line : lines) {
        int w = 0;
        // height ends as the normal font's height from the last line, and that one value spaces
        // every line.
        dc.GetTextExtent(line, &w, &height);
        width = std::max(width, w);
    }
    lineHeight = height;
    // Two pixels go above and below the text, and a margin on each side. For example, 3 lines of
    // 15 pixels give a client height of 49.
    SetClientSize(width + 2 * margin, static_cast<int>(lines.size()) * lineHeight + 4);
    Refresh();
}

void InfoPop::ShowAt(int x, int y) {
    // The current size is kept, and -1 counts as a real coordinate rather than "unchanged".
    Move(x, y, wxSIZE_USE_EXISTING | wxSIZE_ALLOW_MINUS_ONE);
    if (!IsShown()) {
        ShowWithoutActivating();
    }
}

void InfoPop::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(panel);
    const wxRect area(panel->GetPosition(), panel->GetSize());
    dc.SetPen(wxPen(borderColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(backColour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(area);
    dc.SetBackgroundMode(wxTRANSPARENT);
    // This starts the text two pixels down, matching the 4 pixels added to the height in SetText.
    int y = 2;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const bool title = k == 0 && boldTitle;
        dc.SetFont(title ? GetFont().Bold() : GetFont());
        dc.SetTextForeground(title ? titleColour : textColour);
        dc.DrawText(lines[k], area.x + margin, y);
        y += lineHeight;
    }
}

// The paint covers the whole panel: erasing first would only flicker.
void InfoPop::OnEraseBackground(wxEraseEvent&) {}
