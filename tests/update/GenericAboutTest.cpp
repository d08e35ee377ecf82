// The about box in real windows: its controls and layout, its links and the
// results of its two buttons under real pointer input.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include "GenericAbout.h"
#include "GuiTest.h"
#include "ModalCapture.h"
#include "ModalClick.h"
#include "UpdateSettings.h"

namespace {

// Fills a size-by-size image with one colour and gives it an alpha channel before turning it into
// a bitmap.
wxBitmap Solid(int size, const wxColour& colour) {
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), colour.Red(), colour.Green(), colour.Blue());
    image.InitAlpha();
    return wxBitmap(image);
}

// Settings with both links set, so both links start enabled.
UpdateSettings Links() {
    UpdateSettings settings;
    settings.supportUrl = "mailto:support@example.org";
    settings.homepageUrl = "https://example.org/korvant/";
    return settings;
}

// Holds at most one box in about; TearDown destroys whatever box is there after each test.
class AboutTest : public testing::Test {
  protected:
    void TearDown() override {
        if (about) {
            // Destroy on a top-level window defers the deletion, so events are pumped to let it
            // happen before the next test starts.
            about->Destroy();
            PumpFor(20);
        }
    }

    // The texts and bitmaps must be set before BuildControls, which creates the labels and images
    // from these fields.
    GenericAbout* Build(const wxString& credits, const UpdateSettings& settings = Links()) {
        about = new GenericAbout(nullptr, wxID_ANY, "About", wxDefaultPosition, wxSize(320, 300),
                                 wxDEFAULT_DIALOG_STYLE, settings);
        about->productName = "Product";
        about->versionText = "v9.9 Build 1 ";
        about->copyrightText = "Notice";
        about->creditsText = credits;
        about->logoBitmap = Solid(96, *wxGREEN);
        about->iconBitmap = Solid(32, wxColour(200, 0, 200));
        // The title given here replaces the one passed to the constructor; the test expects "About
        // box", not "About".
        about->BuildControls("About box");
        return about;
    }

    // Runs the box modally and clicks a control of it.
    int ClickModal(wxWindow* control) {
        int result = 0;
        // ShowModal blocks inside the action while RunAndClick's timer clicks the control; if no
        // click ends the run, the result is wxID_ABORT after 10 s.
        RunAndClick([&] { result = about->ShowModal(); }, [control] { return control; });
        return result;
    }

    GenericAbout* about = nullptr;
};

// Counts pixels whose red, green and blue all match exactly; alpha is ignored.
int CountPixels(const wxImage& image, const wxColour& colour) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            count += image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                     image.GetBlue(x, y) == colour.Blue();
        }
    }
    return count;
}

}  // namespace

TEST_F(AboutTest, ShowsItsTextsImagesAndLinks) {
    Build("Made with:\nA - a\nB - b");
    EXPECT_EQ(about->GetTitle(), "About box");
    EXPECT_EQ(about->GetName(), "dialog");
    EXPECT_EQ(about->productLabel->GetLabel(), "Product");
    EXPECT_EQ(about->versionLabel->GetLabel(), "v9.9 Build 1 ");
    EXPECT_EQ(about->copyrightLabel->GetLabel(), "Notice");
    EXPECT_EQ(about->creditsLabel->GetLabel(), "Made with:\nA - a\nB - b");
    EXPECT_TRUE(about->creditsLabel->IsShown());

    const wxFont product = about->productLabel->GetFont();
    EXPECT_EQ(product.GetPointSize(), 12);
    EXPECT_EQ(product.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(about->versionLabel->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

    EXPECT_EQ(about->supportLink->GetLabel(), "Support");
    EXPECT_EQ(about->supportLink->GetURL(), "mailto:support@example.org");
    EXPECT_EQ(about->homepageLink->GetLabel(), "Homepage");
    EXPECT_EQ(about->homepageLink->GetURL(), "https://example.org/korvant/");
    for (wxGenericHyperlinkCtrl* link : {about->supportLink, about->homepageLink}) {
        EXPECT_TRUE(link->IsEnabled());
        EXPECT_EQ(link->GetNormalColour(), wxColour(0, 0, 255));
        EXPECT_EQ(link->GetHoverColour(), wxColour(0, 0, 255));
        EXPECT_EQ(link->GetVisitedColour(), wxColour(255, 0, 0));
    }
    EXPECT_EQ(about->updateButton->GetLabel(), "Check for updates...");
    EXPECT_EQ(about->okButton->GetId(), wxID_OK);
    EXPECT_EQ(about->okButton->GetLabel(), "OK");
    EXPECT_EQ(about->GetDefaultItem(), about->okButton);
    // The minimum size is larger than the 320x300 passed to the constructor.
    EXPECT_EQ(about->GetMinSize(), wxSize(340, 320));

    // The small image stays at (5, 5), outside the layout, over the logo's row.
    EXPECT_EQ(about->iconCtrl->GetPosition(), wxPoint(5, 5));
    EXPECT_EQ(about->iconCtrl->GetContainingSizer(), nullptr);
    EXPECT_EQ(about->logoCtrl->GetContainingSizer(), about->mainSizer);
    about->Show();
    ASSERT_TRUE(PumpUntil([this] { return about->IsShownOnScreen(); }));
    const wxImage shot = CaptureWindow(about);
    // The pixel at (20, 20) falls inside the 32-pixel icon placed at (5, 5), so it must show the
    // icon's colour and not the logo's.
    EXPECT_EQ(wxColour(shot.GetRed(20, 20), shot.GetGreen(20, 20), shot.GetBlue(20, 20)),
              wxColour(200, 0, 200));
    // The logo has 96 x 96 = 9216 green pixels; even if the whole 32x32 icon covers 1024 of them,
    // 8192 remain, which is above 8100.
    EXPECT_GT(CountPixels(shot, *wxGREEN), 90 * 90);
}

TEST_F(AboutTest, EmptyCreditsLeaveNoRoom) {
    Build("");
    EXPECT_FALSE(about->creditsLabel->IsShown());
    // The links follow the notice directly.
    const wxRect notice = about->copyrightLabel->GetRect();
    // GetBottom is the last row inside the notice, so +1 is the first row below it; the link
    // starts a further 5 + 5 pixels down.
    EXPECT_EQ(about->supportLink->GetPosition().y, notice.GetBottom() + 1 + 5 + 5);

    // The first box is set aside and about cleared, so Build creates a second box; TearDown
    // destroys only that one, and the first is destroyed by hand below.
    GenericAbout* withCredits = about;
    about = nullptr;
    Build("One\nTwo\nThree");
    // Three lines of credits need more height than a hidden, empty credits label.
    EXPECT_GT(about->mainSizer->GetMinSize().y, withCredits->mainSizer->GetMinSize().y);
    withCredits->Destroy();
}

TEST_F(AboutTest, LinkWithoutTargetCannotBeFollowed) {
    // A default UpdateSettings has no URLs, so neither link has a target.
    Build("x", UpdateSettings());
    EXPECT_FALSE(about->supportLink->IsEnabled());
    EXPECT_FALSE(about->homepageLink->IsEnabled());
    EXPECT_EQ(about->supportUrl, "");
}

TEST_F(AboutTest, LinksStayBlueUnderThePointerAndTurnRedWhenVisited) {
    Build("x");
    wxString followed;
    about->Bind(wxEVT_HYPERLINK, [&](wxHyperlinkEvent& event) { followed = event.GetURL(); });
    about->Show();
    ASSERT_TRUE(PumpUntil([this] { return about->supportLink->IsShownOnScreen(); }));
    wxGenericHyperlinkCtrl* link = about->supportLink;
    const wxColour blue(0, 0, 255);
    const wxColour red(255, 0, 0);
    // Before the pointer arrives, the link text is drawn in the normal colour.
    EXPECT_GT(CountPixels(CaptureWindow(link), blue), 0);

    wxUIActionSimulator sim;
    // Points 5 pixels in from the link's left edge at half its height, inside the link's text.
    sim.MouseMove(link->GetScreenRect().GetPosition() + wxPoint(5, link->GetSize().y / 2));
    PumpFor(100);
    // The hover colour equals the normal colour, so the text stays blue under the pointer.
    EXPECT_GT(CountPixels(CaptureWindow(link), blue), 0);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return !followed.empty(); }));
    EXPECT_EQ(followed, "mailto:support@example.org");
    EXPECT_TRUE(link->GetVisited());
    // Moves the pointer off the link so that the capture shows the visited colour and not the
    // hover colour.
    sim.MouseMove(about->GetScreenPosition() + wxPoint(5, 200));
    PumpFor(100);
    const wxImage visited = CaptureWindow(link);
    EXPECT_GT(CountPixels(visited, red), 0);
    EXPECT_EQ(CountPixels(visited, blue), 0);
}

TEST_F(AboutTest, ButtonsEndTheModalRunWithTheirResults) {
    Build("x");
    // Each call runs a new modal loop on the same box; the update button ends it with
    // resultCheckForUpdates and OK with wxID_OK.
    EXPECT_EQ(ClickModal(about->updateButton), GenericAbout::resultCheckForUpdates);
    EXPECT_EQ(ClickModal(about->okButton), wxID_OK);
}

TEST_F(AboutTest, BoxWithoutControlsIsDestroyedCleanly) {
    // Without BuildControls, the control pointers stay null while the settings and default labels
    // are already set by the constructor; a box that was never shown is deleted directly.
    auto* bare = new GenericAbout(nullptr, wxID_ANY, "About", wxDefaultPosition, wxSize(320, 300),
                                  wxDEFAULT_DIALOG_STYLE, Links());
    EXPECT_EQ(bare->updateButton, nullptr);
    EXPECT_EQ(bare->supportUrl, "mailto:support@example.org");
    EXPECT_EQ(bare->supportLabel, "Support");
    EXPECT_TRUE(bare->productName.empty());
    delete bare;
}
