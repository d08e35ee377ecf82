// The new-version question in real windows.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/tokenzr.h>

#include <vector>

#include "AskDownloadDlg.h"
#include "GuiTest.h"
#include "ModalClick.h"

#include <gtk/gtk.h>

namespace {

// Message and info are set before InitDialog, so the dialog's set-up sees them; the dialog is not
// shown.
AskDownloadDlg* Ask(const wxString& info,
                    const wxString& message =
                        "New version available!\nCurrent: 5.2.40 <-> New: 5.3.0 \n\nDownload?") {
    auto* ask =
        new AskDownloadDlg(nullptr, 10033, "Online Update", wxDefaultPosition, wxSize(450, 300),
                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ask->message = message;
    ask->info = info;
    ask->InitDialog();
    return ask;
}

// One line of a label as GTK lays it out, and where it stands on the screen.
struct LaidLine {
    wxString text;
    wxRect place;
};

// Each line's text is cut from the layout's UTF-8 text by its byte start and length, and its
// rectangle is taken to screen pixels by adding the layout offsets and the origin of the widget's
// GdkWindow.
std::vector<LaidLine> LaidOut(wxStaticText* label) {
    GtkWidget* widget = label->GetHandle();
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(widget));
    int x = 0, y = 0, originX = 0, originY = 0;
    gtk_label_get_layout_offsets(GTK_LABEL(widget), &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(widget), &originX, &originY);
    const char* text = pango_layout_get_text(layout);
    std::vector<LaidLine> lines;
    PangoLayoutIter* line = pango_layout_get_iter(layout);
    // A do-while because a Pango layout always has at least one line, even for empty text.
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(line, nullptr, &logical);
        // Inclusive rounding widens the rectangle outward, so it covers the whole extent of the
        // line.
        pango_extents_to_pixels(&logical, nullptr);
        const PangoLayoutLine* laid = pango_layout_iter_get_line_readonly(line);
        lines.push_back({wxString::FromUTF8(text + laid->start_index, laid->length),
                         wxRect(originX + x + logical.x, originY + y + logical.y, logical.width,
                                logical.height)});
    } while (pango_layout_iter_next_line(line));
    pango_layout_iter_free(line);
    return lines;
}

// The widget's allocation on the screen.
wxRect ScreenArea(wxWindow* window) {
    GtkWidget* widget = window->GetHandle();
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    // The allocation is relative to the same GdkWindow LaidOut uses, so both rectangles are on one
    // screen basis and can be compared.
    return wxRect(x + area.x, y + area.y, area.width, area.height);
}

}  // namespace

TEST(AskDownloadDlg, ShowsTheMessageAndTheDescriptionReadOnly) {
    AskDownloadDlg* ask = Ask("Faster display\nFixes");
    EXPECT_EQ(ask->GetId(), 10033);
    EXPECT_EQ(ask->GetTitle(), "Online Update");
    EXPECT_TRUE(ask->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    EXPECT_EQ(ask->messageLabel->GetLabel(), ask->message);
    EXPECT_TRUE(ask->infoCtrl->IsShown());
    EXPECT_EQ(ask->infoCtrl->GetValue(), "Faster display\nFixes");
    EXPECT_FALSE(ask->infoCtrl->IsEditable());
    EXPECT_TRUE(ask->infoCtrl->IsMultiLine());
    EXPECT_EQ(ask->infoCtrl->GetBackgroundColour(), wxColour(236, 236, 255));
    EXPECT_EQ(ask->infoCtrl->GetId(), 10035);
    auto* yes = dynamic_cast<wxButton*>(ask->FindWindow(wxID_YES));
    auto* no = dynamic_cast<wxButton*>(ask->FindWindow(wxID_NO));
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes->GetLabel(), "&Yes");
    EXPECT_EQ(no->GetLabel(), "&No");
    ask->Destroy();
}

TEST(AskDownloadDlg, WithoutDescriptionIsFittedWithoutItsBox) {
    AskDownloadDlg* with = Ask("Faster display");
    AskDownloadDlg* without = Ask("");
    EXPECT_FALSE(without->infoCtrl->IsShown());
    // The description box, when present, takes more than 90 pixels of the dialog's height.
    EXPECT_LT(without->GetClientSize().y, with->GetClientSize().y - 90);
    // Equal sizes show the dialog was fitted to its contents.
    EXPECT_EQ(without->GetMinClientSize(), without->GetClientSize());
    with->Destroy();
    without->Destroy();
}

TEST(AskDownloadDlg, YesAndNoEndWithTheirCodes) {
    for (const int id : {wxID_YES, wxID_NO}) {
        AskDownloadDlg* ask = Ask("x");
        int result = 0;
        RunAndClick([&] { result = ask->ShowModal(); }, [&] { return ask->FindWindow(id); });
        // The dialog ends with wxYES or wxNO, not with the buttons' ids.
        EXPECT_EQ(result, id == wxID_YES ? wxYES : wxNO);
        ask->Destroy();
    }
    // Lets the destroyed dialogs be deleted before the next test.
    PumpFor(20);
}

TEST(AskDownloadDlg, TheWholeMessageIsShown) {
    const wxString messages[] = {
        "New version available!\nCurrent: 5.2.40 <-> New: 5.3.0 \n\nDownload?",
        "New version available!\nCurrent: 1.3.197 <-> New: 10.20.30000.4 \n\nDownload?",
        "Download?",
    };
    for (const wxString& message : messages) {
        // Each message with and without a description, since the description box changes the
        // layout.
        for (const wxString& info : {wxString(), wxString("Faster display")}) {
            AskDownloadDlg* ask = Ask(info, message);
            ask->Show();
            GtkWidget* label = ask->messageLabel->GetHandle();
            // Waits until GTK has mapped the label and given it a real width, more than 1 pixel.
            ASSERT_TRUE(PumpUntil([&] {
                return gtk_widget_get_mapped(label) && gtk_widget_get_allocated_width(label) > 1;
            }));
            const wxRect labelArea = ScreenArea(ask->messageLabel);
            const wxRect client(ask->ClientToScreen(wxPoint(0, 0)), ask->GetClientSize());
            // Empty lines are kept, so the first message gives 4 wanted lines: two of text, an
            // empty one, and "Download?".
            const wxArrayString wanted = wxStringTokenize(message, "\n", wxTOKEN_RET_EMPTY_ALL);
            const std::vector<LaidLine> lines = LaidOut(ask->messageLabel);
            // Equal counts also mean that GTK wrapped no line.
            ASSERT_EQ(lines.size(), wanted.size()) << message;
            for (size_t i = 0; i < lines.size(); ++i) {
                // Compared with any trailing space, as in "New: 5.3.0 ".
                EXPECT_EQ(lines[i].text, wanted[i]);
                EXPECT_TRUE(labelArea.Contains(lines[i].place))
                    << lines[i].text << " lies outside its label";
                EXPECT_TRUE(client.Contains(lines[i].place))
                    << lines[i].text << " lies outside the dialog";
            }
            EXPECT_GE(labelArea.width, 200);
            EXPECT_GE(labelArea.height, 60);
            ask->Destroy();
            // The dialog is deleted before the next one is built.
            PumpFor(20);
        }
    }
}
