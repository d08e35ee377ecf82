// The new-version question in real windows.
#include <gtest/gtest.h>
#include <wx/button.h>

#include "AskDownloadDlg.h"
#include "GuiTest.h"
#include "ModalClick.h"

namespace {

AskDownloadDlg* Ask(const wxString& info) {
    auto* ask =
        new AskDownloadDlg(nullptr, 10033, "Online Update", wxDefaultPosition, wxSize(450, 300),
                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ask->message = "New version available!\nCurrent: 5.2.40 <-> New: 5.3.0 \n\nDownload?";
    ask->info = info;
    ask->InitDialog();
    return ask;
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
    EXPECT_LT(without->GetClientSize().y, with->GetClientSize().y - 90);
    EXPECT_EQ(without->GetMinClientSize(), without->GetClientSize());
    with->Destroy();
    without->Destroy();
}

TEST(AskDownloadDlg, YesAndNoEndWithTheirCodes) {
    for (const int id : {wxID_YES, wxID_NO}) {
        AskDownloadDlg* ask = Ask("x");
        int result = 0;
        RunAndClick([&] { result = ask->ShowModal(); }, [&] { return ask->FindWindow(id); });
        EXPECT_EQ(result, id == wxID_YES ? wxYES : wxNO);
        ask->Destroy();
    }
    PumpFor(20);
}
