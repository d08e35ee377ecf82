// The main window's display: the analysis run, the results grid, the
// panes' axes and curves, and what follows their scrolling and playback.
#include "KivMainPage.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "AnalysisLimits.h"
#include "GaugeFeedback.h"
#include "KivApp.h"
#include "KivMainPageConstants.h"
#include "LoudnessSmoothing.h"
#include "MessageBox.h"
#include "MyPlotFrame.h"
#include "PlotView.h"
#include "TimeText.h"
#include "zrbButton.h"

namespace {

// Axis selectors for the panes; kYAxis comes from the shared constants header.
const int kXAxis = 0;
const int kBothAxes = 2;
const int kZoomFactorOne = 1;
const int kInfoRows = 6;

}  // namespace

// The dB axis runs from minus the range up to 0, e.g. 96 gives -96 to 0.
void KivMainPage::SetPaneRange(MyPlotFrame* pane, int rangeDb) {
    pane->SetAxisRangeFloat(kYAxis, static_cast<float>(-rangeDb), 0.0f, false);
}

void KivMainPage::SetYAxisLabels() {
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        // All three panes lose their y ticks, but only panes 1 and 2 get dB ticks; pane 3 gets its
        // own scale below.
        pane->ClearYTicks();
    }
    // One tick and label per dB, both ends included: a range of 96 gives 97 ticks from 0 to -96.
    for (int i = 0; i <= scaleRangeDb; ++i) {
        const float v = static_cast<float>(-i);
        const wxString text = wxString::Format("%2.1f", v);
        for (MyPlotFrame* pane : {plot1, plot2}) {
            pane->AddTickFloat(kYAxis, v);
            pane->AddTickLabelFloat(kYAxis, v, text);
        }
    }
    // Pane 3 gets 17 ticks from -1 to 1 in steps of 0.125, labelled on even j: -1.00, -0.75, ...
    // 1.00. The step is exact in binary, so b reaches 1.0 exactly.
    float b = -1.0f;
    for (int j = 0; j <= 16; ++j) {
        if (j % 2 == 0) {
            plot3->AddTickLabelFloat(kYAxis, b, wxString::Format("%1.2f", b));
        }
        plot3->AddTickFloat(kYAxis, b);
        b += 0.125f;
    }
}

void KivMainPage::UpdatePlotTitles() {
    // Titles use the current choice values, so they show what the next analysis will use.
    plot1->title = wxString::Format(_("Peak/RMS %dms"), blockMs);
    plot1->Refresh();
    plot3->title = wxString::Format(_("Correlation/Stereo weight %dms"), blockMs);
    plot3->Refresh();
    plot2->title = wxString::Format(_("Loudness %dms"), rmsMs);
    plot2->Refresh();
}

void KivMainPage::SetGridCaptions() {
    // Six captions, one for each info row above the per-channel rows.
    for (int row = 0; row < 6; ++row) {
        grid->SetRowLabelValue(row, wxGetTranslation(kGridCaptions[row]));
    }
}

wxString KivMainPage::FormatTime(std::int64_t frames, bool shortForm) const {
    // Frames become time at the file's sample rate.
    return FormatFrameTime(frames, mainParser.fileInfo.samplerate, shortForm);
}

wxString KivMainPage::FormatBlockTime(int block) const {
    // 64-bit, so blocks of a long file do not wrap.
    return FormatTime(static_cast<std::int64_t>(block) * ShownBlockFrames());
}

int KivMainPage::ShownBlockFrames() const {
    // The block size comes from shownValues, so block-to-time math matches the blocks on screen
    // even after the choice has changed.
    return AudioParser::BlockFrames(mainParser.fileInfo.samplerate, shownValues.blockMs);
}

// The display run.

void KivMainPage::PrepareDisplayRun() {
    // With firstPeakCurve cleared by ClearResults, the scroll handler below sets both time labels
    // to the no-time text.
    StopPlayback();
    // Play is disabled at once; the update-UI rules enable it again once results exist.
    playButton->Enable(false);
    ClearResults();
    wxCommandEvent cleared;
    OnPlotScrolled(cleared);
}

int KivMainPage::AnalyseAndDisplay(const wxString& path) {
    // A call that arrives through an analysis' yields returns -1 without touching the display.
    if (analysing) {
        return -1;
    }
    // The values go with the results, whatever the choices show meanwhile.
    const AnalysisValues values{blockMs, rmsMs, averagingSec};
    PrepareDisplayRun();
    // An empty path skips the analysis and shows what mainParser already holds.
    if (!path.empty()) {
        const int result = Analyse(mainParser, path, values);
        if (result != 0) {
            // The display stays empty after a failure, and the error code is passed on.
            ForgetResults();
            return result;
        }
    }
    ShowResults(values);
    // Pane 1 reports no scrolling without data: the labels follow here too.
    wxCommandEvent shown;
    OnPlotScrolled(shown);
    SettleGauge();
    return 0;
}

// Enabling Play paints the window at once (the skinned button updates
// itself), and under GTK that draws the gauge's fill from before its last
// step, never to be drawn again. So the rules run now and the gauge's
// value is set once more after them.
void KivMainPage::SettleGauge() {
    // The update-UI rules run at once, so Play's repaint happens now, before the gauge is set
    // again.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    gauge->SetValue(gauge->GetValue());
}

void KivMainPage::ShowResults() {
    // The current choice values become the shown values.
    ShowResults(AnalysisValues{blockMs, rmsMs, averagingSec});
}

void KivMainPage::ShowResults(const AnalysisValues& values) {
    // Set first: the file info, axis labels, grid and curve builders all read shownValues,
    // directly or through ShownBlockFrames.
    shownValues = values;
    ShowFileInfo();
    SetXAxisLabels();
    FillResultsGrid();
    // Main curves use the lower colours and carry markers; comparison curves use higher ones
    // without markers.
    AddLevelCurves(mainParser, wxEmptyString, 0, true);
    AddLoudnessCurves(mainParser, wxEmptyString, 0, 1);
    AddStereoCurves(mainParser, wxEmptyString, 0, 1);
    ZoomAllToFit();
}

int KivMainPage::Analyse(AudioParser& parser, const wxString& path, const AnalysisValues& values) {
    // analysing stays true across AnalyseFile, so handlers reached through its yields find no
    // results and start nothing.
    analysing = true;
    GaugeFeedback feedback(gauge);
    int result;
    {
        wxBusyCursor busy;
        // The busy cursor lives only in this block, so it is gone before any error box.
        result = parser.AnalyseFile(path, feedback, values.blockMs, values.rmsMs);
    }
    analysing = false;
    // Full after an analysis, empty after a failure.
    gauge->SetValue(result == 0 ? gauge->GetRange() : 0);
    // A refused file has been explained already.
    if (result != 0 && !feedback.Refused()) {
        ShowError(_("Error opening file! \n%s"), path);
    }
    return result;
}

// A failed analysis leaves an empty display: nothing may save, print or play
// results that are no longer shown.
void KivMainPage::ForgetResults() {
    // The arrays are freed and the flag dropped, so ResultsAvailable is false.
    mainParser.FreeArrays();
    mainParser.analysed = false;
}

void KivMainPage::ShowError(const wxString& format, const wxString& path) {
    ShowMessageBox(wxString::Format(format, path), GetTitle(), wxOK | wxICON_ERROR);
}

int KivMainPage::CompareAndDisplay(const wxString& path) {
    if (analysing) {
        return -1;
    }
    // Old comparison curves are retired before Analyse replaces compareParser's arrays they point
    // into.
    StopPlayback();
    playButton->Enable(false);
    RetireCompareCurves();
    // Analysed with the values of the results on screen, so the curves align.
    if (!path.empty()) {
        const int result = Analyse(compareParser, path, shownValues);
        if (result != 0) {
            // A failed comparison leaves the main results shown, unlike a failed main analysis.
            return result;
        }
    }
    // With an empty path, compareParser's previous contents are checked again. A frame count that
    // differs from the main file's adds no curves.
    if (compareParser.fileInfo.frames != mainParser.fileInfo.frames) {
        ShowError(_("File has different sample count! \n%s"), path);
        return -1;
    }
    // The "B:" prefix and higher colours set the comparison apart; no markers, so firstPeakCurve
    // stays the main file's.
    AddLevelCurves(compareParser, "B:", 4, false);
    AddLoudnessCurves(compareParser, "B:", 2, 4);
    AddStereoCurves(compareParser, "B:", 2, 4);
    ZoomAllToFit();
    SettleGauge();
    return 0;
}

// The next comparison replaces compareParser's arrays: the curves of the
// last one keep copies of their values until the display is cleared.
void KivMainPage::RetireCompareCurves() {
    for (Curve* curve : compareCurves) {
        // Each curve's count values are copied into a vector of their own, and the curve is
        // pointed at that copy.
        retiredCompareValues.emplace_back(curve->values, curve->values + curve->count);
        curve->values = retiredCompareValues.back().data();
    }
    // Only the newest comparison's curves stay tracked.
    compareCurves.clear();
}

void KivMainPage::ClearResults() {
    ClearResultRows();
    // A null firstPeakCurve tells OnPlotScrolled there are no curves.
    firstPeakCurve = nullptr;
    compareCurves.clear();
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->ClearCurves();
    }
    // The copies are freed only after the panes' curves, which point into them, are gone.
    retiredCompareValues.clear();
}

void KivMainPage::ClearResultRows() {
    // Rows past the six info rows are result rows; they are deleted from the last upward.
    if (grid->GetNumberRows() == kInfoRows) {
        return;
    }
    for (int row = grid->GetNumberRows() - 1; row >= kInfoRows; --row) {
        grid->DeleteRows(row, 1);
    }
    grid->ForceRefresh();
}

void KivMainPage::ShowFileInfo() {
    const wxString info =
        wxString::Format("Audio blocks: %d ms, loudness RMS: %d ms, averaging: %d sec",
                         shownValues.blockMs, shownValues.rmsMs, shownValues.averagingSec);
    // The first column is sized to the info text plus 10 pixels.
    grid->SetColSize(0, GetTextExtent(info).x + 10);
    const SF_INFO& file = mainParser.fileInfo;
    const wxString texts[kInfoRows] = {
        info,
        mainParser.GetDurationText(),
        wxString::Format("%llu", static_cast<unsigned long long>(file.frames)),
        mainParser.GetFormatText(),
        wxString::Format("%d", file.samplerate),
        wxString::Format("%d", file.channels)};
    for (int row = 0; row < kInfoRows; ++row) {
        grid->SetCellValue(row, 0, texts[row]);
    }
}

void KivMainPage::AddResultRow(int row, const wxString& caption) {
    grid->InsertRows(row, 1);
    grid->SetRowLabelValue(row, caption);
    grid->SetRowAttr(
        row, new wxGridCellAttr(*wxBLACK, gridBackground, gridFont, wxALIGN_LEFT, wxALIGN_BOTTOM));
}

void KivMainPage::ShowWarning(int row, const wxString& text) {
    grid->SetCellValue(row, 1, text);
    grid->SetCellTextColour(row, 1, wxColour(255, 128, 0));
}

void KivMainPage::FillResultsGrid() {
    const int channels = mainParser.fileInfo.channels;
    const std::int64_t frames = ShownBlockFrames();
    // Rows follow the info rows: a stereo file gets channel rows 6 and 7, then stereo weight at 8
    // and correlation at 9. Channels beyond kChannelSlots get no row.
    for (int c = 0; c < channels && c < AudioParser::kChannelSlots; ++c) {
        const int row = kInfoRows + c;
        AddResultRow(row, wxString::Format(_("Channel %2d :"), c + 1));
        // Linear level to dB: 1.0 gives 0 dB, 0.5 about -6.02 dB.
        const double peakDb = 20.0 * std::log10(mainParser.maxPeak[c]);
        const double rmsDb = 20.0 * std::log10(mainParser.maxRms[c]);
        grid->SetCellValue(row, 0,
                           wxString::Format(_("Peak: %3.2f dB at %s,  RMS: %3.2f dB at %s"), peakDb,
                                            FormatTime(mainParser.maxPeakFrame[c]), rmsDb,
                                            FormatTime(frames * mainParser.maxRmsBlock[c])));
        // A peak above -0.3 dB gets a warning in the second column.
        if (peakDb > -0.3) {
            ShowWarning(row, "Channel might clip!");
        }
    }
    if (channels == 2) {
        const int weightRow = kInfoRows + channels;
        AddResultRow(weightRow, _("Stereo weight :"));
        const double weight = mainParser.stereoWeightMean;
        grid->SetCellValue(weightRow, 0, wxString::Format("%02.2f", weight));
        // A mean weight beyond 0.1 either way is flagged, its sign naming the side.
        if (std::fabs(weight) > 0.1) {
            ShowWarning(weightRow,
                        weight > 0 ? "Weight tends to the right!" : "Weight tends to the left!");
        }
        AddResultRow(weightRow + 1, _("Total correlation :"));
        grid->SetCellValue(weightRow + 1, 0,
                           wxString::Format(_("%02.2f"), mainParser.correlationMean));
    }
    grid->ForceRefresh();
}

void KivMainPage::SetXAxisLabels() {
    // The x axis of every pane spans blocks 0 to blockCount.
    const int count = mainParser.blockCount;
    const std::int64_t frames = ShownBlockFrames();
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->ClearXTicks();
        pane->SetAxisRangeInt(kXAxis, 0, count, false);
    }
    // The labels run on to twice the data; past the int range they would
    // wrap, and they are never drawn there anyway.
    for (std::int64_t k = 0; 5 * k < count; ++k) {
        // A tick every 5 blocks and a label every 10. For 23 blocks, k runs 0 to 4: ticks at 0, 5,
        // 10, 15, 20 and labels at 0, 10, 20, 30, 40.
        plot1->AddTickInt(kXAxis, static_cast<int>(5 * k));
        if (10 * k <= INT_MAX) {
            plot1->AddTickLabelInt(kXAxis, static_cast<int>(10 * k), FormatTime(frames * 10 * k));
        }
    }
    // The same entries for all three: one set in memory.
    plot2->ShareXTicks(*plot1);
    plot3->ShareXTicks(*plot1);
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->Refresh();
    }
}

std::int64_t KivMainPage::FramesToBlock(std::int64_t frames) const {
    const int perBlock = ShownBlockFrames();
    // A zero block size gives block 0 rather than a division by zero.
    return perBlock > 0 ? frames / perBlock : 0;
}

Curve* KivMainPage::AddResultCurve(MyPlotFrame* pane, AudioParser& parser, int count, float* values,
                                   const wxString& name, int colour, int xStep,
                                   int lengthOverride) {
    Curve* curve =
        pane->AddCurve(count, values, name, curveColours[colour], xStep, lengthOverride, -1);
    // Curves of compareParser are tracked, so RetireCompareCurves can repoint them later.
    if (&parser == &compareParser) {
        compareCurves.push_back(curve);
    }
    return curve;
}

void KivMainPage::AddLevelCurves(AudioParser& parser, const wxString& prefix, int firstColour,
                                 bool markers) {
    // Peak colours start at firstColour and RMS colours follow after the channels. Stereo main
    // uses 0, 1 and 2, 3; the comparison uses 4, 5 and 6, 7.
    const int channels = std::min(parser.fileInfo.channels, AudioParser::kChannelSlots);
    for (int c = 0; c < channels; ++c) {
        const ChannelArrays& arrays = parser.channelData[c];
        Curve* peak =
            AddResultCurve(plot1, parser, parser.blockCount, arrays.peakDb,
                           wxString::Format(wxGetTranslation(prefix + "Peak Ch. %d"), c + 1),
                           firstColour + c, 1, 0);
        // Only the main file's first channel sets firstPeakCurve.
        if (markers && c == 0) {
            firstPeakCurve = peak;
        }
        if (markers) {
            // The peak is stored as a frame and mapped to its block; the RMS maximum is already a
            // block index.
            plot1->AddMarker(kXAxis, static_cast<int>(FramesToBlock(parser.maxPeakFrame[c])), peak);
        }
        Curve* rms =
            AddResultCurve(plot1, parser, parser.blockCount, arrays.rmsDb,
                           wxString::Format(wxGetTranslation(prefix + "RMS Ch. %d"), c + 1),
                           firstColour + c + channels, 1, 0);
        if (markers) {
            plot1->AddMarker(kXAxis, static_cast<int>(parser.maxRmsBlock[c]), rms);
        }
    }
}

void KivMainPage::AddLoudnessCurves(AudioParser& parser, const wxString& prefix, int colour,
                                    int averageColour) {
    // Loudness points per block on the x axis: RMS 400 ms with 50 ms blocks gives 8; an RMS window
    // shorter than a block gives 0, raised to 1.
    const int step = std::max(shownValues.rmsMs / shownValues.blockMs, 1);
    // The loudness curve is in channel 0's loudDb; channel 1's loudDb buffer holds the smoothed
    // copy.
    float* loudness = parser.channelData[0].loudDb;
    float* average = parser.channelData[1].loudDb;
    AddResultCurve(plot2, parser, parser.loudnessCount, loudness, prefix + "Loudness all channels",
                   colour, step, parser.blockCount);
    // Every run averages afresh from the unsmoothed values.
    if (loudness && average) {
        // The smoothing works in place on the copy. With 3 s averaging and 400 ms RMS, the
        // argument is (3000 / 400) / 2 = 3.
        std::copy_n(loudness, parser.loudnessCount, average);
        SmoothLoudness(parser.loudnessCount, average,
                       (shownValues.averagingSec * 1000 / shownValues.rmsMs) / 2);
    }
    AddResultCurve(plot2, parser, parser.loudnessCount, average,
                   prefix + "Loudness average all channels", averageColour, step,
                   parser.blockCount);
}

void KivMainPage::AddStereoCurves(AudioParser& parser, const wxString& prefix, int weightColour,
                                  int correlationColour) {
    // Stereo weight and correlation exist only for exactly two channels.
    if (parser.fileInfo.channels != 2) {
        return;
    }
    AddResultCurve(plot3, parser, parser.blockCount, parser.stereoWeight,
                   wxGetTranslation(prefix + "Stereo weight"), weightColour, 1, 0);
    AddResultCurve(plot3, parser, parser.blockCount, parser.correlation,
                   wxGetTranslation(prefix + "Correlation"), correlationColour, 1, 0);
}

void KivMainPage::ZoomAllToFit() {
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        // Each pane zooms to fit on both axes.
        pane->Zoom(kBothAxes, kZoomFactorOne, 1.0, true);
    }
}

void KivMainPage::OnAnalyseTimer(wxTimerEvent&) {
    // The timer analyses the file last browsed.
    AnalyseAndDisplay(wxGetApp().lastFile);
}

void KivMainPage::OnPlotScrolled(wxCommandEvent&) {
    // Without curves (an analysis running, or failed) there is no time to show.
    if (!firstPeakCurve) {
        startTimeLabel->SetLabel(kNoTimeText);
        endTimeLabel->SetLabel(kNoTimeText);
        return;
    }
    unsigned first = 0;
    unsigned last = 0;
    plot1->GetVisibleBlocks(first, last);
    const std::int64_t frames = ShownBlockFrames();
    startTimeLabel->SetLabel(FormatTime(frames * first));
    // When the view reaches the curve's end, the file's duration text is shown, not the time of
    // the last block's start.
    if (static_cast<int>(last) == firstPeakCurve->count) {
        endTimeLabel->SetLabel(mainParser.GetDurationText());
    } else {
        endTimeLabel->SetLabel(FormatTime(frames * last));
    }
}

void KivMainPage::OnPlaybackPosition(wxAudioPortEvent&) {
    // Position is the range start plus the frames played: start 24000, range 24000 and 6000 left
    // give 42000.
    const std::int64_t pos = player.start + player.rangeLength - player.framesLeft;
    currentTimeLabel->SetLabel(FormatTime(pos));
    // The same block cursor is set on all three panes.
    const int block = static_cast<int>(FramesToBlock(pos));
    plot1->SetCursorPos(block);
    plot3->SetCursorPos(block);
    plot2->SetCursorPos(block);
    // Only when not yielding already: position events nest here.
    wxTheApp->Yield(true);
}
