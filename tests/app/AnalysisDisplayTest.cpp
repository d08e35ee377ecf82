// The display run of the real main window on generated files: grid rows and
// texts, curves, markers, ticks and labels, the loudness average, the time
// labels, failures, and what may run while an analysis yields.
#include <gtest/gtest.h>
#include <wx/file.h>

#include <cmath>

#include "AlsaTestDevices.h"
#include "DisplayFixture.h"
#include "FileChooser.h"
#include "GuiTest.h"
#include "LoudnessSmoothing.h"
#include "ModalCapture.h"
#include "MyPlotFrame.h"
#include "PlotView.h"
#include "zrbButton.h"

namespace {

// One grid row as read back: the row label as caption, then the texts of columns 0 and 1.
struct Row {
    wxString caption, data, info;
};

// Reads every row from top to bottom, so a test can compare a whole display or turn it into
// strings; a grid with no rows gives an empty vector.
std::vector<Row> Rows(wxGrid* grid) {
    std::vector<Row> rows;
    for (int r = 0; r < grid->GetNumberRows(); ++r) {
        rows.push_back(
            {grid->GetRowLabelValue(r), grid->GetCellValue(r, 0), grid->GetCellValue(r, 1)});
    }
    return rows;
}

// The size is asserted before the loop, so the loop never indexes past either vector; each
// mismatch reports its row index through the streamed r.
void ExpectRows(wxGrid* grid, const std::vector<Row>& expected) {
    const std::vector<Row> rows = Rows(grid);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].caption, expected[r].caption) << r;
        EXPECT_EQ(rows[r].data, expected[r].data) << r;
        EXPECT_EQ(rows[r].info, expected[r].info) << r;
    }
}

// A copy of one entry of a tick, label or marker list; curve lets a test check which pane curve a
// marker belongs to.
struct Tick {
    int pos;
    wxString label;
    Curve* curve;
};

// Walks the wx list from GetFirst through GetNext and copies each node's position, label and curve
// into a vector, so tests can size and index it.
std::vector<Tick> Entries(const TicList& list) {
    std::vector<Tick> ticks;
    for (TicList::compatibility_iterator node = list.GetFirst(); node; node = node->GetNext()) {
        ticks.push_back({node->GetData()->pos, node->GetData()->label, node->GetData()->curve});
    }
    return ticks;
}

// The orange text colour that warning texts in column 1 are expected to carry.
const wxColour kWarning(255, 128, 0);

}  // namespace

// LevelsFile gives ten seconds of mono at 44100 Hz: 441000 frames in 100 ms blocks are the 100
// values that each level curve holds.
TEST_F(DisplayTest, MonoFileFillsTheGridAndPanes) {
    ASSERT_EQ(Show(LevelsFile()), 0);
    ExpectRows(
        page->grid,
        {{"Measurement type:", "Audio blocks: 100 ms, loudness RMS: 600 ms, averaging: 3 sec", ""},
         {"Duration (M:S.ms):", "0:10.000", ""},
         {"Samples :", "441000", ""},
         {"Data Format :", "WAV (Microsoft), 32 bit float", ""},
         {"Sample rate :", "44100", ""},
         {"Audio Channels :", "1", ""},
         {"Channel  1 :", "Peak: -0.92 dB at 06.802,  RMS: -6.02 dB at 04.200", ""}});
    // The result row has the look of the others.
    EXPECT_EQ(page->grid->GetCellBackgroundColour(6, 0), wxColour(255, 255, 235));
    EXPECT_EQ(page->grid->GetCellTextColour(6, 0), *wxBLACK);
    EXPECT_EQ(page->grid->GetCellFont(6, 0).GetPointSize(), 8);
    int h, v;
    page->grid->GetCellAlignment(6, 0, &h, &v);
    EXPECT_EQ(h, wxALIGN_LEFT);
    EXPECT_EQ(v, wxALIGN_BOTTOM);
    // The first column is as wide as the text of its first cell plus 10 pixels.
    EXPECT_EQ(page->grid->GetColSize(0),
              page->GetTextExtent(page->grid->GetCellValue(0, 0)).x + 10);

    // Pane 1 holds a peak curve, then an RMS curve, for each channel; the mono pair is red, then
    // blue.
    EXPECT_EQ(Names(page->plot1), (std::vector<wxString>{"Peak Ch. 1", "RMS Ch. 1"}));
    const std::vector<Curve*> levels = Curves(page->plot1);
    EXPECT_EQ(levels[0]->colour, wxColour(255, 0, 0));
    EXPECT_EQ(levels[1]->colour, wxColour(0, 0, 255));
    // The page keeps a pointer to the first peak curve, which must be the curve that the pane
    // itself holds.
    EXPECT_EQ(page->firstPeakCurve, levels[0]);
    for (Curve* curve : levels) {
        EXPECT_EQ(curve->count, 100);
        EXPECT_EQ(curve->xStep, 1);
    }
    // The curves draw the parser's per-channel dB arrays unchanged.
    EXPECT_EQ(levels[0]->values, page->mainParser.channelData[0].peakDb);
    EXPECT_EQ(levels[1]->values, page->mainParser.channelData[0].rmsDb);
    // Peak at frame 300000 is block 68, the loudest RMS block 42.
    const std::vector<Tick> markers = Entries(page->plot1->xModel.markers);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].pos, 68);
    EXPECT_EQ(markers[0].curve, levels[0]);
    EXPECT_EQ(markers[1].pos, 42);
    EXPECT_EQ(markers[1].curve, levels[1]);

    // Pane 2 holds the loudness and its average; pane 3 stays empty with one channel.
    EXPECT_EQ(Names(page->plot2),
              (std::vector<wxString>{"Loudness all channels", "Loudness average all channels"}));
    EXPECT_TRUE(Curves(page->plot3).empty()) << "no stereo curves for one channel";
    EXPECT_EQ(page->plot2->dataLength, 100);
    EXPECT_EQ(page->plot1->dataLength, 100);
    // After a run, every pane is unzoomed and scrolled to its start.
    for (MyPlotFrame* pane : {page->plot1, page->plot2, page->plot3}) {
        EXPECT_DOUBLE_EQ(pane->view->zoomX, 1.0);
        EXPECT_EQ(pane->view->scrollX, 0);
    }
}

// Two seconds of stereo: 88200 frames are 20 blocks, and two rows follow the channel rows: stereo
// weight, with its warning, and total correlation.
TEST_F(DisplayTest, StereoFileAddsWeightCorrelationAndTheirCurves) {
    ASSERT_EQ(Show(StereoFile()), 0);
    ExpectRows(
        page->grid,
        {{"Measurement type:", "Audio blocks: 100 ms, loudness RMS: 600 ms, averaging: 3 sec", ""},
         {"Duration (M:S.ms):", "0:02.000", ""},
         {"Samples :", "88200", ""},
         {"Data Format :", "WAV (Microsoft), 32 bit float", ""},
         {"Sample rate :", "44100", ""},
         {"Audio Channels :", "2", ""},
         {"Channel  1 :", "Peak: -6.02 dB at 00.000,  RMS: -6.02 dB at 00.000", ""},
         {"Channel  2 :", "Peak: -12.04 dB at 00.000,  RMS: -12.04 dB at 00.000", ""},
         {"Stereo weight :", "-0.50", "Weight tends to the left!"},
         {"Total correlation :", "1.00", ""}});
    EXPECT_EQ(page->grid->GetCellTextColour(8, 1), kWarning);
    EXPECT_EQ(page->grid->GetCellBackgroundColour(9, 0), wxColour(255, 255, 235));

    EXPECT_EQ(Names(page->plot1),
              (std::vector<wxString>{"Peak Ch. 1", "RMS Ch. 1", "Peak Ch. 2", "RMS Ch. 2"}));
    const std::vector<Curve*> levels = Curves(page->plot1);
    // With two channels the four curves take this palette in order, so RMS Ch. 1 is green here
    // while the mono RMS curve is blue.
    const wxColour palette[] = {{255, 0, 0}, {0, 192, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(levels[i]->colour, palette[i]) << i;
    }
    // One marker for each of the four level curves.
    EXPECT_EQ(Entries(page->plot1->xModel.markers).size(), 4u);
    EXPECT_EQ(Names(page->plot3), (std::vector<wxString>{"Stereo weight", "Correlation"}));
    const std::vector<Curve*> stereo = Curves(page->plot3);
    EXPECT_EQ(stereo[0]->colour, wxColour(255, 0, 0));
    EXPECT_EQ(stereo[1]->colour, wxColour(0, 0, 255));
    // One stereo value per 100 ms block, 20 in all; channel 2 is half as loud, at -12.04 against
    // -6.02 dB, so block 5 gives a weight of -0.5 and a correlation of 1.
    EXPECT_EQ(stereo[0]->count, 20);
    EXPECT_FLOAT_EQ(stereo[0]->values[5], -0.5f);
    EXPECT_FLOAT_EQ(stereo[1]->values[5], 1.0f);
    const std::vector<Curve*> loudness = Curves(page->plot2);
    // A 600 ms RMS window over 100 ms blocks makes each loudness value span 6 blocks; the count
    // comes from the parser, not from the block count.
    EXPECT_EQ(loudness[0]->xStep, 6);
    EXPECT_EQ(loudness[0]->count, page->mainParser.loudnessCount);
    EXPECT_EQ(loudness[1]->colour, wxColour(0, 0, 255));
    // The x range of pane 2 is still the 20 blocks, not the number of loudness values.
    EXPECT_EQ(page->plot2->dataLength, 20);
}

// Each pair of cases brackets a limit: a peak of -0.29 dB warns and -0.31 dB does not; a weight of
// 0.11 warns and 0.09 does not, on either side.
TEST_F(DisplayTest, WarningsStartBeyondTheirLimits) {
    const struct {
        const char* name;
        float left, right;  // right 0: a mono file
        const char* data;
        const char* info;
    } cases[] = {
        {"clip29.wav", std::pow(10.0f, -0.29f / 20), 0, "Peak: -0.29 dB at 00.000",
         "Channel might clip!"},
        {"clip31.wav", std::pow(10.0f, -0.31f / 20), 0, "Peak: -0.31 dB at 00.000", ""},
        {"right11.wav", 0.5f * 0.89f, 0.5f, "0.11", "Weight tends to the right!"},
        {"right09.wav", 0.5f * 0.91f, 0.5f, "0.09", ""},
        {"left11.wav", 0.5f, 0.5f * 0.89f, "-0.11", "Weight tends to the left!"},
        {"left09.wav", 0.5f, 0.5f * 0.91f, "-0.09", ""},
    };
    for (const auto& c : cases) {
        // A right level of 0 marks a mono case; only the stereo cases interleave two one-second
        // square waves.
        const bool mono = c.right == 0;
        const std::string path =
            mono ? files.Write(c.name, Square(kRate, c.left), 1, kRate)
                 : files.Write(
                       c.name,
                       AudioFixture::Interleave(Square(kRate, c.left), Square(kRate, c.right)), 2,
                       kRate);
        ASSERT_EQ(Show(path), 0) << c.name;
        // The row under test is the channel row (6) for mono, and the stereo weight row (8) for
        // stereo, after two channel rows.
        const int row = mono ? 6 : 8;
        // StartsWith is used because the channel row goes on past the peak with its RMS part.
        EXPECT_TRUE(page->grid->GetCellValue(row, 0).StartsWith(c.data))
            << c.name << ": " << page->grid->GetCellValue(row, 0);
        EXPECT_EQ(page->grid->GetCellValue(row, 1), c.info) << c.name;
        // The colour is checked only when a warning text is expected; an empty info text ends the
        // test at the string check.
        if (*c.info) {
            EXPECT_EQ(page->grid->GetCellTextColour(row, 1), kWarning) << c.name;
        }
        // No stereo case clips, since neither channel goes above 0.5, so the channel 1 row must
        // carry no warning.
        if (!mono) {
            EXPECT_EQ(page->grid->GetCellValue(6, 1), "") << c.name;
        }
    }
}

// One second of zeros: peak and RMS show -inf, and no warning appears.
TEST_F(DisplayTest, SilentFileShowsMinusInfinityWithoutWarnings) {
    ASSERT_EQ(Show(files.Write("silent.wav", std::vector<float>(kRate, 0.0f), 1, kRate)), 0);
    // Seven rows: the six information rows plus one channel row, with no stereo rows.
    EXPECT_EQ(page->grid->GetNumberRows(), 7);
    EXPECT_EQ(page->grid->GetCellValue(6, 0), "Peak: -inf dB at 00.000,  RMS: -inf dB at 00.000");
    EXPECT_EQ(page->grid->GetCellValue(6, 1), "");
    const std::vector<Curve*> loudness = Curves(page->plot2);
    ASSERT_EQ(loudness.size(), 2u);
    // Every loudness and average value must stay -inf, including those from the averaging.
    for (Curve* curve : loudness) {
        for (int i = 0; i < curve->count; ++i) {
            EXPECT_EQ(curve->values[i], -INFINITY) << curve->name << " " << i;
        }
    }
}

// Each of the three panes gets the same x model: a range of 0 to 100 blocks, twenty ticks five
// positions apart, and twenty labels ten apart that count whole seconds from 00.000.
TEST_F(DisplayTest, TicksEveryFiveBlocksAndLabelsEveryTen) {
    ASSERT_EQ(Show(LevelsFile()), 0);
    for (MyPlotFrame* pane : {page->plot1, page->plot2, page->plot3}) {
        EXPECT_EQ(pane->xModel.minI, 0);
        EXPECT_EQ(pane->xModel.maxI, 100);
        const std::vector<Tick> ticks = Entries(pane->xModel.ticks);
        const std::vector<Tick> labels = Entries(pane->xModel.labels);
        ASSERT_EQ(ticks.size(), 20u);
        ASSERT_EQ(labels.size(), 20u);
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(ticks[k].pos, 5 * k);
            EXPECT_EQ(labels[k].pos, 10 * k);
        }
        EXPECT_EQ(labels[0].label, "00.000");
        EXPECT_EQ(labels[1].label, "01.000");
        EXPECT_EQ(labels[19].label, "19.000");
    }
    // A second run replaces the ticks instead of adding to them.
    ASSERT_EQ(Show(StereoFile()), 0);
    // The stereo file has 20 blocks, so four ticks at 0, 5, 10 and 15 replace the old twenty.
    EXPECT_EQ(page->plot2->xModel.ticks.GetCount(), 4u);
    EXPECT_EQ(page->plot2->xModel.maxI, 20);
}

// The cases fit halfWidth as half the number of loudness values in the averaging time: 3 s over
// 600 ms is 5 values, giving 2; 8 s over 400 ms is 20, giving 10; 3 s over 1800 ms or 3000 ms is
// at most one value, giving 0.
TEST_F(DisplayTest, LoudnessAverageSmoothsASecondArray) {
    const struct {
        int rmsMs, averagingSec, halfWidth;
    } cases[] = {{600, 3, 2}, {400, 8, 10}, {1800, 3, 0}, {3000, 3, 0}};
    const std::string path = LevelsFile();
    for (const auto& c : cases) {
        // The settings are set on the page before Show, so each run of the same file uses them.
        page->rmsMs = c.rmsMs;
        page->averagingSec = c.averagingSec;
        ASSERT_EQ(Show(path), 0);
        const std::vector<Curve*> loudness = Curves(page->plot2);
        ASSERT_EQ(loudness.size(), 2u);
        // Each loudness value spans rmsMs / 100 blocks: 600 gives 6, 1800 gives 18.
        EXPECT_EQ(loudness[0]->xStep, c.rmsMs / 100);
        // The expected average is the loudness curve put through SmoothLoudness, so the average
        // must match that function value for value and stay finite.
        std::vector<float> expected(loudness[0]->values, loudness[0]->values + loudness[0]->count);
        SmoothLoudness(static_cast<int>(expected.size()), expected.data(), c.halfWidth);
        ASSERT_EQ(loudness[1]->count, static_cast<int>(expected.size()));
        for (int i = 0; i < loudness[1]->count; ++i) {
            EXPECT_FLOAT_EQ(loudness[1]->values[i], expected[i]) << c.rmsMs << " " << i;
            EXPECT_TRUE(std::isfinite(loudness[1]->values[i])) << c.rmsMs << " " << i;
        }
        if (c.halfWidth > 0) {
            // The block at 0.5 stands out less in the average.
            const int window = 42 * 100 / c.rmsMs;
            EXPECT_LT(loudness[1]->values[window], loudness[0]->values[window]);
        }
    }
}

// 4410 frames are one 100 ms block at this file's 44100 Hz, so FormatTime(4410 * block) is the
// time of a block.
TEST_F(DisplayTest, TimeLabelsFollowPaneOne) {
    ASSERT_EQ(Show(LevelsFile()), 0);
    EXPECT_EQ(page->startTimeLabel->GetLabel(), "00.000");
    EXPECT_EQ(page->endTimeLabel->GetLabel(), "0:10.000") << "the whole file: its duration";
    MyPlotFrame* pane = page->plot1;
    unsigned first = 0, last = 0;
    // Waits for the labels of what pane 1 shows now.
    auto labelsFollow = [&] {
        return PumpUntil([&] {
            pane->GetVisibleBlocks(first, last);
            // When the last block is in view, the end label is not compared with FormatTime; the
            // test checks it against the duration text instead.
            return page->startTimeLabel->GetLabel() == page->FormatTime(4410 * first) &&
                   (last == 100 || page->endTimeLabel->GetLabel() == page->FormatTime(4410 * last));
        });
    };
    pane->Zoom(0, 2, 4.0, true);
    // The pane's size event may come after the zoom: a relayout there keeps
    // the view at the first block.
    wxSizeEvent size(pane->GetSize(), pane->GetId());
    size.SetEventObject(pane);
    pane->GetEventHandler()->ProcessEvent(size);
    EXPECT_TRUE(labelsFollow());
    // After the relayout, the zoomed view must still begin at block 0 and end before block 100.
    EXPECT_EQ(first, 0u);
    ASSERT_LT(last, 100u);
    EXPECT_EQ(page->startTimeLabel->GetLabel(), "00.000");
    // Scrolling by the whole virtual width brings the last block into view.
    pane->ScrollX(pane->view->GetVirtualSize().x, true);
    EXPECT_TRUE(labelsFollow());
    EXPECT_GT(first, 50u);
    EXPECT_EQ(last, 100u);
    EXPECT_EQ(page->endTimeLabel->GetLabel(), "0:10.000") << "the end in view";
    // Only pane 1 moves the labels.
    page->plot2->Zoom(0, 2, 4.0, true);
    page->plot2->ScrollX(0, true);
    // PumpFor gives pane 2's zoom and scroll events time to run; the labels must still show pane
    // 1's last view.
    PumpFor(50);
    EXPECT_EQ(page->startTimeLabel->GetLabel(), page->FormatTime(4410 * first));
    EXPECT_EQ(page->endTimeLabel->GetLabel(), "0:10.000");
}

// A good stereo display comes first, so the test shows what a failure clears.
TEST_F(DisplayTest, AFailedAnalysisLeavesAnEmptyDisplay) {
    ASSERT_EQ(Show(StereoFile()), 0);
    const std::string bad = files.Path("notes.wav");
    {
        // Text written under a .wav name, which the analysis cannot open.
        wxFile text(bad, wxFile::write);
        text.Write("these are not samples");
    }
    // ModalCapture records the error dialog, so the test can check it and nothing blocks.
    ModalCapture capture;
    EXPECT_NE(Show(bad), 0);
    ASSERT_EQ(capture.Dialogs().size(), 1u);
    EXPECT_EQ(capture.Dialogs()[0].caption, "Korvant");
    EXPECT_EQ(capture.Dialogs()[0].message, "Error opening file! \n" + bad);
    EXPECT_EQ(capture.Dialogs()[0].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    // The information rows still describe the previous file; nothing else.
    EXPECT_EQ(page->grid->GetNumberRows(), 6);
    EXPECT_EQ(page->grid->GetCellValue(5, 0), "2");
    for (MyPlotFrame* pane : {page->plot1, page->plot2, page->plot3}) {
        EXPECT_TRUE(Curves(pane).empty());
    }
    // The first peak pointer is cleared along with the curves it pointed into.
    EXPECT_EQ(page->firstPeakCurve, nullptr);
    // Results no longer shown cannot be saved, printed or played.
    EXPECT_FALSE(page->mainParser.analysed);
    for (int id : {10031, 10013, 10016, 10017, 10015, 10014}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Enabled(10028)) << "the field still names a file to refresh";
    // Toggling play after the failure must not start a stream.
    Command(wxEVT_MENU, KivMainPage::ID_TOGGLE_PLAY);
    EXPECT_EQ(page->player.stream, nullptr);
    // Scrolling an empty pane 1 reads no deleted curve.
    page->plot1->Zoom(0, 2, 2.0, true);
    // Pumping lets the zoom's scroll and repaint events run on the empty pane.
    PumpFor(30);
}

// The unreadable file and a three-channel file must each give a single dialog and leave the same
// display.
TEST_F(DisplayTest, ThreeChannelsAreRefusedOnceLikeAnyFailedFile) {
    const std::string bad = files.Path("notes.wav");
    {
        wxFile text(bad, wxFile::write);
        text.Write("these are not samples");
    }
    const std::string three =
        files.Write("three.wav", std::vector<float>(3 * kRate, 0.1f), 3, kRate);
    const struct {
        std::string path;
        const char* caption;
        std::string message;
    } cases[] = {
        {bad, "Korvant", "Error opening file! \n" + bad},
        {three, "Load audio file", "File has to many channels!\nMax = 2 channels"},
    };
    // What a refused file leaves: the grid, the curves, the x labels, the
    // time labels, the tools that need a result, and the gauge.
    const auto display = [&] {
        // A snapshot of the display as strings, so that two refusals can be compared as a whole.
        std::vector<std::string> state;
        for (const Row& row : Rows(page->grid)) {
            state.push_back((row.caption + "|" + row.data + "|" + row.info).utf8_string());
        }
        for (MyPlotFrame* pane : {page->plot1, page->plot2, page->plot3}) {
            state.push_back("curves " + std::to_string(Curves(pane).size()) + " x labels " +
                            std::to_string(pane->xModel.labels.GetCount()));
        }
        for (wxStaticText* label : {page->startTimeLabel, page->endTimeLabel}) {
            state.push_back(label->GetLabel().utf8_string());
        }
        for (int id : {10031, 10013, 10016, 10017, 10015, 10014, 10028}) {
            state.push_back(std::to_string(id) + (Enabled(id) ? " on" : " off"));
        }
        state.push_back("gauge " + std::to_string(page->gauge->GetValue()));
        return state;
    };
    // One snapshot per case; each case first shows a good stereo file, so that the refusal is what
    // clears it.
    std::vector<std::vector<std::string>> left;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(Show(StereoFile()), 0);
        ModalCapture capture;
        EXPECT_NE(Show(c.path), 0);
        ASSERT_EQ(capture.Dialogs().size(), 1u) << "one message";
        EXPECT_EQ(capture.Dialogs()[0].caption, c.caption);
        EXPECT_EQ(capture.Dialogs()[0].message, c.message);
        EXPECT_FALSE(page->mainParser.analysed);
        // The end label falls back to its placeholder rather than keeping the stereo file's
        // duration.
        EXPECT_EQ(page->endTimeLabel->GetLabel(), "--:--.---") << "no time of the last file";
        left.push_back(display());
    }
    EXPECT_EQ(left[1], left[0]) << "the same display after either refusal";
    // The gauge is part of the snapshot, so both refusals also leave it at 0.
    EXPECT_EQ(left[0].back(), "gauge 0");
}

// A file with no frames still analyses: it shows zero times, and play stays off.
TEST_F(DisplayTest, EmptyFileShowsItsOwnTimesAndCannotPlay) {
    ASSERT_EQ(Show(LevelsFile()), 0);
    ASSERT_EQ(page->endTimeLabel->GetLabel(), "0:10.000");
    ASSERT_TRUE(Enabled(KivMainPage::ID_PLAY));
    // A playback device is chosen, so that only the empty file can be what keeps play from
    // starting.
    UseDevice(AlsaTestDevices::kPlay);
    const std::string empty = files.Write("empty.wav", {}, 1, kRate);
    ASSERT_FALSE(empty.empty());
    ASSERT_EQ(Show(empty), 0);
    EXPECT_EQ(page->mainParser.fileInfo.frames, 0);
    EXPECT_EQ(page->grid->GetCellValue(1, 0), "0:00.000");
    EXPECT_EQ(page->startTimeLabel->GetLabel(), "00.000");
    EXPECT_EQ(page->endTimeLabel->GetLabel(), "0:00.000");
    EXPECT_FALSE(Enabled(KivMainPage::ID_PLAY));
    ModalCapture capture;
    Command(wxEVT_MENU, KivMainPage::ID_TOGGLE_PLAY);
    // The button is forced down and a click is sent with it, as if the user had pressed it anyway;
    // neither path may open a stream or a dialog.
    page->playButton->SetValue(true);
    Command(wxEVT_SKIN_BUTTON_CLICKED, KivMainPage::ID_PLAY, 1);
    EXPECT_EQ(page->player.stream, nullptr);
    EXPECT_TRUE(capture.Dialogs().empty());
}

// The gauge ends full after an analysis and empty after a failed one, on
// screen as well: after its last step the Play button's enabling used to
// paint the window before GTK had placed the bar's new fill.
TEST_F(DisplayTest, GaugeEndsFullOrEmptyOnScreen) {
    // Columns of the bar's middle row drawn in the fill colour, found as
    // the colour of the left end when the bar is full.
    const auto filled = [&](const wxColour& fill) {
        const wxImage pixels = GrabScreen(page->gauge);
        // The middle row, shifted two pixels down, is the row that both checks sample.
        const int y = pixels.GetHeight() / 2 + 2;
        int count = 0;
        for (int x = 0; x < pixels.GetWidth(); ++x) {
            count +=
                wxColour(pixels.GetRed(x, y), pixels.GetGreen(x, y), pixels.GetBlue(x, y)) == fill;
        }
        return count;
    };
    const std::string bad = files.Path("notes.wav");
    {
        wxFile text(bad, wxFile::write);
        text.Write("these are not samples");
    }
    // The colour at x 2 of that row: the trough before any run, the fill once a run has filled the
    // bar.
    const auto leftEnd = [&] {
        const wxImage pixels = GrabScreen(page->gauge);
        const int y = pixels.GetHeight() / 2 + 2;
        return wxColour(pixels.GetRed(2, y), pixels.GetGreen(2, y), pixels.GetBlue(2, y));
    };
    // Taken before the first run in this test.
    const wxColour trough = leftEnd();
    wxColour fill;
    const int width = page->gauge->GetClientSize().x;
    // Files of fewer blocks than the gauge has steps and of many, at two rates.
    for (int round = 0; round < 3; ++round) {
        // 44100 and 192000 Hz at 1 and 30 seconds, repeated over three rounds, each round ending
        // with a failed file.
        for (int rate : {44100, 192000}) {
            for (int seconds : {1, 30}) {
                SCOPED_TRACE(testing::Message() << rate << " Hz, " << seconds << " s");
                const std::string path =
                    files.Write("gauge.wav", Square(rate * seconds, 0.25f), 1, rate);
                ASSERT_EQ(Show(path), 0);
                EXPECT_EQ(page->gauge->GetValue(), page->gauge->GetRange());
                // The fill colour is learned once, from the first full bar, as soon as the left
                // end changes from the trough colour.
                if (!fill.IsOk()) {
                    ASSERT_TRUE(PumpUntil([&] { return leftEnd() != trough; }));
                    fill = leftEnd();
                }
                // All but at most 8 columns must show the fill, within 3 seconds of pumping.
                EXPECT_TRUE(PumpUntil([&] { return filled(fill) > width - 8; }, 3000))
                    << "the bar is drawn full";
            }
        }
        ModalCapture capture;
        ASSERT_NE(Show(bad), 0);
        EXPECT_EQ(page->gauge->GetValue(), 0);
        // Fewer than four columns may keep the fill once the failure has emptied the gauge.
        EXPECT_TRUE(PumpUntil([&] { return filled(fill) < 4; }, 3000)) << "the bar is drawn empty";
    }
}

TEST_F(DisplayTest, NothingReadsTheEngineWhileItAnalyses) {
    ASSERT_EQ(Show(StereoFile()), 0);
    int asked = 0;
    // Counts file requests: a browse or compare that reached the chooser would raise asked.
    SetFileChooser([&](const FileRequest&) {
        ++asked;
        return wxString(files.Path("stereo.wav"));
    });
    // Each default is the opposite of what the check expects, so a handler that never ran fails;
    // first starts as a non-null dummy and is only compared, never dereferenced.
    struct Seen {
        bool analysing = false, results = true, play = true, save = true;
        wxString tip = "unset";
        Curve* first = reinterpret_cast<Curve*>(1);
    } seen;
    // The queued handler must run while the levels file is being analysed and the analysis yields
    // to the event loop.
    page->CallAfter([&] {
        seen.analysing = page->IsAnalysing();
        seen.results = page->ResultsAvailable();
        seen.play = Enabled(KivMainPage::ID_PLAY);
        seen.save = Enabled(KivMainPage::ID_SAVE_PROJECT);
        seen.tip = page->plot1->GetToolTipText(20, 20);
        seen.first = page->firstPeakCurve;
        // Every way to start another analysis or read the results.
        Command(wxEVT_BUTTON, KivMainPage::ID_BROWSE);
        Command(wxEVT_BUTTON, KivMainPage::ID_REFRESH);
        Command(wxEVT_BUTTON, KivMainPage::ID_COMPARE);
        Command(wxEVT_MENU, KivMainPage::ID_TOGGLE_PLAY);
        wxCommandEvent click(wxEVT_SKIN_BUTTON_CLICKED, KivMainPage::ID_PLAY);
        page->GetEventHandler()->ProcessEvent(click);
        // A nested analysis or compare call returns -1 while another is running.
        EXPECT_EQ(page->AnalyseAndDisplay(files.Path("stereo.wav")), -1);
        EXPECT_EQ(page->CompareAndDisplay(files.Path("stereo.wav")), -1);
        page->plot1->Refresh();
        page->plot1->Update();
    });
    ASSERT_EQ(Show(LevelsFile()), 0);
    EXPECT_TRUE(seen.analysing) << "the queued handler ran inside the analysis";
    EXPECT_FALSE(seen.results);
    EXPECT_FALSE(seen.play);
    EXPECT_FALSE(seen.save);
    EXPECT_EQ(seen.tip, "");
    EXPECT_EQ(seen.first, nullptr);
    EXPECT_EQ(asked, 0);
    // Nothing that the queued commands might have started is still running after the analysis.
    EXPECT_FALSE(page->analyseTimer.IsRunning());
    EXPECT_EQ(page->player.stream, nullptr);
    EXPECT_FALSE(page->IsAnalysing());
    // The display shows the levels file alone: seven rows and its two level curves.
    EXPECT_EQ(page->grid->GetNumberRows(), 7);
    EXPECT_EQ(Curves(page->plot1).size(), 2u);
}

// ShowResults rebuilds the display from the parser's results without a new analysis.
TEST_F(DisplayTest, ShowResultsRedrawsWhatTheEngineHolds) {
    ASSERT_EQ(Show(LevelsFile()), 0);
    const std::vector<Row> before = Rows(page->grid);
    // The block length must match the one the file was analysed with, or the rebuilt texts would
    // differ.
    page->blockMs = 100;
    page->PrepareDisplayRun();
    // PrepareDisplayRun leaves only the six information rows and removes the curves.
    EXPECT_EQ(page->grid->GetNumberRows(), 6);
    EXPECT_TRUE(Curves(page->plot1).empty());
    page->ShowResults();
    const std::vector<Row> after = Rows(page->grid);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t r = 0; r < after.size(); ++r) {
        EXPECT_EQ(after[r].data, before[r].data) << r;
    }
    // The empty path does the same as one display run.
    EXPECT_EQ(page->AnalyseAndDisplay(wxEmptyString), 0);
    EXPECT_EQ(Names(page->plot1), (std::vector<wxString>{"Peak Ch. 1", "RMS Ch. 1"}));
    EXPECT_EQ(page->plot2->xModel.ticks.GetCount(), 20u);
}

// 130000 blocks of 17640 frames, each 400 ms, make 2293200000 frames, beyond 2^31.
TEST_F(DisplayTest, HoursLongFilesLabelPastTwoToTheThirtyOneFrames) {
    // 14.4 hours of 400 ms blocks: block times beyond 2^31 frames.
    AudioParser& parser = page->mainParser;
    parser.fileInfo.samplerate = kRate;
    parser.fileInfo.channels = 1;
    parser.fileInfo.frames = 130000LL * 17640;
    parser.blockCount = 130000;
    parser.maxPeak[0] = 0.5;
    parser.maxRms[0] = 0.25;
    // 2152080000 is 122000 × 17640, so the peak falls in block 122000.
    parser.maxPeakFrame[0] = 2152080000LL;
    parser.maxRmsBlock[0] = 122000;
    page->blockMs = 400;
    page->ShowResults();
    const std::vector<Tick> labels = Entries(page->plot1->xModel.labels);
    ASSERT_EQ(labels.size(), 26000u);
    // Block 122000 at 0.4 s is 48800 s, shown as 813:20.000; the full 130000 blocks are 52000 s,
    // shown as 866:40.000.
    EXPECT_EQ(labels[12200].pos, 122000);
    EXPECT_EQ(labels[12200].label, "813:20.000");
    // A peak of 0.5 shows as -6.02 dB and an RMS of 0.25 as -12.04 dB; both fall in block 122000.
    EXPECT_EQ(page->grid->GetCellValue(6, 0),
              "Peak: -6.02 dB at 813:20.000,  RMS: -12.04 dB at 813:20.000");
    EXPECT_EQ(page->grid->GetCellValue(1, 0), "866:40.000");
    EXPECT_EQ(page->FormatBlockTime(122000), "813:20.000");
    EXPECT_EQ(page->FramesToBlock(2152080000LL), 122000);
    EXPECT_EQ(Entries(page->plot1->xModel.markers)[0].pos, 122000);
    // Clears the display that was built from the hand-set parser state.
    page->PrepareDisplayRun();
}
