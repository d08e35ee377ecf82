// The list of an axis's entries: read like the toolkit's lists, kept in
// blocks, shared between copies and between panes until one changes.
#include <vector>

#include "PlotFixture.h"

namespace {

// Entry i gets pos i and its decimal text as the label, so a position and a label can be checked
// against the index alone.
TicList Numbered(int count) {
    TicList list;
    for (int i = 0; i < count; ++i) {
        TicEntry* entry = list.Append();
        entry->pos = i;
        entry->label = wxString::Format("%d", i);
    }
    return list;
}

// Walks the list with a range-for, which exercises the iterator separately from the node walk with
// GetNext and GetPrevious.
std::vector<int> Positions(const TicList& list) {
    std::vector<int> positions;
    for (const TicEntry* entry : list) {
        positions.push_back(entry->pos);
    }
    return positions;
}

// The forward walk must visit every entry in order and end with expected equal to count; the
// backward walk must then count back down to 0. Item with an index one past the end gives a null
// node.
TEST(TicList, ReadsLikeAToolkitList) {
    TicList empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.GetFirst());
    EXPECT_FALSE(empty.GetLast());
    EXPECT_TRUE(Positions(empty).empty());

    // More than one block of entries.
    const int count = 600;
    TicList list = Numbered(count);
    EXPECT_EQ(list.GetCount(), static_cast<std::size_t>(count));
    int expected = 0;
    for (TicList::compatibility_iterator node = list.GetFirst(); node; node = node->GetNext()) {
        EXPECT_EQ(node->GetData()->pos, expected);
        EXPECT_EQ(node->GetData()->label, wxString::Format("%d", expected));
        ++expected;
    }
    EXPECT_EQ(expected, count);
    for (TicList::compatibility_iterator node = list.GetLast(); node; node = node->GetPrevious()) {
        EXPECT_EQ(node->GetData()->pos, --expected);
    }
    EXPECT_EQ(expected, 0);
    EXPECT_EQ(list.Item(299)->GetData()->pos, 299);
    EXPECT_EQ(list[599]->pos, 599);
    EXPECT_FALSE(list.Item(count));
    EXPECT_EQ(Positions(list).size(), static_cast<std::size_t>(count));
}

// The list grows to 2000 entries. A pointer taken to entry 0 must still point at the same entry
// with its pos and label intact, so growing must never move existing entries.
TEST(TicList, EntriesStayWhereTheyAreWhileTheListGrows) {
    TicList list = Numbered(1);
    TicEntry* first = list[0];
    for (int i = 1; i < 2000; ++i) {
        list.Append()->pos = i;
    }
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(first->pos, 0);
    EXPECT_EQ(first->label, "0");
}

// After b = a both lists hand out the same entry pointers. The first Append on b gives b its own
// copies: b[10] now differs from kept but keeps the label "10", while a keeps the originals and
// its count of 300.
TEST(TicList, CopiesShareTheirEntriesUntilOneChanges) {
    TicList a = Numbered(300);
    TicList b = a;
    EXPECT_EQ(b[10], a[10]);
    TicEntry* kept = a[10];

    b.Append()->pos = 300;
    EXPECT_EQ(a.GetCount(), 300u);
    EXPECT_EQ(b.GetCount(), 301u);
    EXPECT_EQ(a[10], kept);
    EXPECT_NE(b[10], kept);
    EXPECT_EQ(b[10]->label, "10");

    // Clearing a must not touch c, which still holds the originals. Appending to a afterwards
    // builds a new list of one entry and leaves c at 300.
    TicList c = a;
    a.Clear();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(c.GetCount(), 300u);
    EXPECT_EQ(c[10], kept);
    EXPECT_EQ(c[299]->label, "299");
    a.Append()->pos = 7;
    EXPECT_EQ(Positions(a), std::vector<int>{7});
    EXPECT_EQ(c.GetCount(), 300u);
}

using TicSharing = PlotFixture;

// The first pane gets 400 ticks and 400 labels. The second pane has one tick of its own and one
// marker, both of which ShareXTicks must replace or keep as the assertions show.
TEST_F(TicSharing, PanesShareXTicksUntilOneChangesThem) {
    PlotFrame* first = MakePane(wxSize(400, 200));
    PlotFrame* second = new PlotFrame(holder, wxID_ANY, wxPoint(0, 200), wxSize(400, 200));
    for (int k = 0; k < 400; ++k) {
        first->AddTickInt(0, 5 * k);
        first->AddTickLabelInt(0, 10 * k, wxString::Format("%d.0", k));
    }
    second->AddTickInt(0, 1);
    std::vector<float> values(10, -10.0f);
    second->AddMarker(0, 3, second->AddCurve(10, values.data(), "A", *wxRED));
    const int revision = second->xModel.revision;

    // Sharing bumps the revision and takes over the entries themselves, so label 399 is the same
    // pointer in both panes. Labels "100.0" through "399.0" all have five characters, and the
    // expected value is the first of them, so ties keep the earlier label.
    second->ShareXTicks(*first);
    EXPECT_GT(second->xModel.revision, revision);
    EXPECT_EQ(second->xModel.ticks.GetCount(), 400u);
    EXPECT_EQ(second->xModel.labels[399], first->xModel.labels[399]);
    EXPECT_EQ(second->xModel.longestLabel, "100.0");
    EXPECT_EQ(second->xModel.markers.GetCount(), 1u);  // its own

    // Clearing the first pane detaches it, and the second keeps all 400 labels. A tick added to
    // the second then counts 401 there and does not reach the first.
    first->ClearXTicks();
    EXPECT_TRUE(first->xModel.labels.IsEmpty());
    EXPECT_EQ(second->xModel.labels.GetCount(), 400u);
    EXPECT_EQ(second->xModel.labels[399]->label, "399.0");
    second->AddTickInt(0, 2000);
    EXPECT_EQ(second->xModel.ticks.GetCount(), 401u);
    EXPECT_TRUE(first->xModel.ticks.IsEmpty());
    second->ClearCurves();  // the values end with the test
}

}  // namespace
