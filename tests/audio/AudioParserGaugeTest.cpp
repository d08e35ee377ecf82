/*
 * Runs the parser once with a real wxGauge and once without a gauge. WatchNextYield queues a
 * callback on the wx event loop, and that callback records what the UI looked like while the
 * analysis was still running: the busy cursor and the gauge value mid-run. The last test captures
 * the message box shown for a three-channel file and checks that the earlier results survive both
 * that refusal and a missing file.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/utils.h>

#include "AudioFixture.h"
#include "AudioParser.h"
#include "GuiTest.h"
#include "ModalCapture.h"

namespace {

// What a handler run by the analysis' yields saw.
struct SeenDuringAnalysis {
    bool ran = false;
    bool busy = false;
    int gaugeValue = -1;
};

void WatchNextYield(SeenDuringAnalysis& seen, wxGauge* gauge) {
    // CallAfter only queues the lambda, and it can run only when events are processed. No event
    // loop runs before the assertions, so seen.ran shows that the analysis itself yielded. seen
    // and gauge must outlive that point.
    wxTheApp->CallAfter([&seen, gauge] {
        seen.ran = true;
        seen.busy = wxIsBusy();
        seen.gaugeValue = gauge != nullptr ? gauge->GetValue() : -1;
    });
}

}  // namespace

TEST(AudioParserGaugeTest, GaugeAdvancesWithinItsRangeUnderABusyCursor) {
    AudioFixture fixture;
    // 199 blocks of 80 frames: 198 advances for a range of 100.
    const std::string path = fixture.Write("long.wav", AudioFixture::Noise(80 * 199, 1), 1, 8000);
    // The gauge starts with range 50 and value 30, so a final range of 100 and value of 100 show
    // that the analysis reset both.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "gauge");
    wxGauge* gauge = new wxGauge(frame, wxID_ANY, 50);
    gauge->SetValue(30);
    frame->Show();
    SeenDuringAnalysis seen;
    WatchNextYield(seen, gauge);
    AudioParser parser;
    EXPECT_EQ(parser.AnalyseFile(wxString::FromUTF8(path), gauge, 10, 400), 0);
    EXPECT_TRUE(seen.ran);
    EXPECT_TRUE(seen.busy);
    // A value from 1 to 100 means the yield came after at least one advance and inside the new
    // range.
    EXPECT_GE(seen.gaugeValue, 1);
    EXPECT_LE(seen.gaugeValue, 100);
    EXPECT_EQ(gauge->GetRange(), 100);
    EXPECT_EQ(gauge->GetValue(), 100);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(parser.blockCount, 199);
    // wx destroys a top-level frame lazily, so events are pumped to let it go before the test
    // ends.
    frame->Destroy();
    PumpFor(50);
}

TEST(AudioParserGaugeTest, WithoutAGaugeTheAnalysisStillYields) {
    AudioFixture fixture;
    // 500 frames at 44100 Hz in 441-frame blocks make 2 blocks.
    const std::string path = fixture.Write("short.wav", AudioFixture::Noise(500, 2), 1, 44100);
    SeenDuringAnalysis seen;
    WatchNextYield(seen, nullptr);
    AudioParser parser;
    EXPECT_EQ(parser.AnalyseFile(wxString::FromUTF8(path), nullptr, 10, 400), 0);
    EXPECT_TRUE(seen.ran);
    EXPECT_TRUE(seen.busy);
    EXPECT_EQ(parser.blockCount, 2);
}

TEST(AudioParserGaugeTest, ThreeChannelsAreRefusedWithAMessage) {
    AudioFixture fixture;
    AudioParser parser;
    // A mono analysis comes first: 900 frames split as 441, 441 and 18 give 3 blocks. The checks
    // below show that the refusal keeps them.
    ASSERT_EQ(parser.AnalyseFile(wxString::FromUTF8(fixture.Write(
                                     "mono.wav", AudioFixture::Noise(900, 3), 1, 44100)),
                                 nullptr, 10, 400),
              0);
    // The capture is created after the first analysis, so it counts only dialogs from the later
    // files.
    ModalCapture capture;
    const std::string three = fixture.Write("three.wav", AudioFixture::Noise(3 * 900, 3), 3, 44100);
    EXPECT_EQ(parser.AnalyseFile(wxString::FromUTF8(three), nullptr, 10, 400), -1);
    ASSERT_EQ(capture.Dialogs().size(), 1u);
    const CapturedDialog& box = capture.Dialogs()[0];
    EXPECT_EQ(box.caption, "Load audio file");
    EXPECT_EQ(box.message, "File has to many channels!\nMax = 2 channels");
    EXPECT_TRUE(box.style & wxOK);
    EXPECT_TRUE(box.style & wxCENTRE);
    EXPECT_FALSE(wxIsBusy());
    // The mono file's info and block count are still there, so the refusal left the earlier
    // results in place.
    EXPECT_EQ(parser.fileInfo.channels, 1);
    EXPECT_EQ(parser.blockCount, 3);
    // A file the library refuses fails without a message.
    EXPECT_EQ(parser.AnalyseFile(wxString::FromUTF8(fixture.Path("missing.wav")), nullptr, 10, 400),
              -1);
    EXPECT_EQ(capture.Dialogs().size(), 1u);
}
