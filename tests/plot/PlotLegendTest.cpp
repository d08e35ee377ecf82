// The header's legend: boxes, grouped toggling, the menu and its ids.
#include "GuiTest.h"
#include "PlotFixture.h"

namespace {

class RecordingPane : public PlotFrame {
  public:
    // The override records the curve it is asked about, so the tests can check which curve a menu
    // id reached.
    void OnCurveProperties(Curve* curve) override { asked.push_back(curve); }
    std::vector<Curve*> asked;
};

class PlotLegend : public PlotFixture {
  protected:
    void Make(int curves, const std::vector<int>& groups = {}) {
        recording = new RecordingPane;
        MakePane(wxSize(600, 200), false, recording);
        values.assign(10, -10.0f);
        for (int i = 0; i < curves; ++i) {
            // Curves beyond the given groups get -1.
            int group = i < static_cast<int>(groups.size()) ? groups[i] : -1;
            pane->AddCurve(10, values.data(), wxString::Format("C%d", i), *wxRED, 1, 0, group);
        }
    }
    Curve* At(int i) { return pane->curves.Item(i)->GetData(); }
    void Click(Curve* curve) {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        // The click lands 2 pixels inside the curve's legend box and goes through the pane's own
        // handler.
        event.SetPosition(curve->legendRect.GetPosition() + wxPoint(2, 2));
        event.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(event);
    }
    void Menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        pane->GetEventHandler()->ProcessEvent(event);
    }
    RecordingPane* recording = nullptr;
    std::vector<float> values;
};

TEST_F(PlotLegend, BoxesFollowEachOther) {
    Make(3);
    wxRect a = At(0)->legendRect, b = At(1)->legendRect;
    // The first box starts where the y axis ends, and each next box starts 1 pixel after the one
    // before.
    EXPECT_EQ(a.x, pane->yAxisLeft + pane->yAxisWidth);
    EXPECT_EQ(b.x, a.x + a.width + 1);
    // Boxes are centred in the header. For example, a header height of 18 and a box height of 14
    // give (18 - 12 - 2) / 2 = 2.
    EXPECT_EQ(a.y, (pane->headerHeight - (a.height - 2) - 2) / 2);
}

TEST_F(PlotLegend, ClickTogglesCurveOrGroup) {
    Make(3, {7, 7, 9});
    // C0 and C1 share group 7, so clicking C0 hides both, while C2 in group 9 stays visible.
    Click(At(0));
    EXPECT_FALSE(At(0)->visible);
    EXPECT_FALSE(At(1)->visible);
    EXPECT_TRUE(At(2)->visible);
    Click(At(2));
    EXPECT_FALSE(At(2)->visible);
    // Once legendClick is off, a click toggles nothing, so C2 stays hidden.
    pane->legendClick = false;
    Click(At(2));
    EXPECT_FALSE(At(2)->visible);
}

TEST_F(PlotLegend, GroupedLegendDrawsOneBoxPerGroup) {
    Make(3, {7, 7, 9});
    pane->title = "";
    wxImage image = CaptureWindow(pane);
    auto boxDrawn = [&](Curve* c) {
        // The rounded box's top edge is drawn in the curve's colour.
        wxPoint p = c->legendRect.GetPosition() + wxPoint(c->legendRect.width / 2, 0);
        // The curves are red, so a red pixel in the middle of a box's top edge shows that the box
        // was drawn.
        return image.GetRed(p.x, p.y) == 255 && image.GetGreen(p.x, p.y) == 0;
    };
    EXPECT_TRUE(boxDrawn(At(0)));
    // C1 shares group 7 with C0, so the group's single box is C0's.
    EXPECT_FALSE(boxDrawn(At(1)));
    EXPECT_TRUE(boxDrawn(At(2)));
}

TEST_F(PlotLegend, MenuIdsAddressTheirCurve) {
    Make(20);
    // With propertiesItem set, each menu has three items: Show first and Properties... last.
    pane->propertiesItem = true;
    struct {
        int index, show, properties;
    } cases[] = {{3, 3, 23},
                 {0, 0, 20},
                 {16, 16, 36},
                 {17, PlotFrame::kExtraShowId, PlotFrame::kExtraPropertiesId},
                 {19, PlotFrame::kExtraShowId, PlotFrame::kExtraPropertiesId}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        wxMenu* menu = pane->CreateLegendMenu(c.index);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetMenuItemCount(), 3u);
        wxMenuItem* show = menu->FindItemByPosition(0);
        EXPECT_EQ(show->GetId(), c.show);
        EXPECT_EQ(show->GetItemLabelText(), "Show");
        EXPECT_TRUE(show->IsChecked());
        EXPECT_EQ(menu->FindItemByPosition(2)->GetId(), c.properties);
        EXPECT_EQ(menu->FindItemByPosition(2)->GetItemLabelText(), "Properties...");
        // Sending the Show id must hide exactly that one curve. Properties must then reach the
        // same curve, which is made visible again for the next case.
        Menu(c.show);
        delete menu;
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(At(i)->visible, i != c.index) << i;
        }
        Menu(c.properties);
        ASSERT_EQ(recording->asked.size(), 1u);
        EXPECT_EQ(recording->asked[0], At(c.index));
        recording->asked.clear();
        At(c.index)->visible = true;
    }
    // An index past the last curve gives no menu. Without propertiesItem, the menu holds only
    // Show.
    EXPECT_EQ(pane->CreateLegendMenu(20), nullptr);
    pane->propertiesItem = false;
    wxMenu* plain = pane->CreateLegendMenu(2);
    EXPECT_EQ(plain->GetMenuItemCount(), 1u);
    delete plain;
}

TEST_F(PlotLegend, MenuIdsWithoutCurveDoNothing) {
    Make(5);
    // These ids have no curve behind them among five curves: 17 to 19 and 30 are past the
    // per-curve ranges for this count, and 12 is a Show id for an absent index. None of them may
    // toggle or ask for properties.
    for (int id : {17, 18, 19, 30, 12}) {
        Menu(id);
    }
    EXPECT_TRUE(recording->asked.empty());
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(At(i)->visible);
    }
}

}  // namespace
