/*
 * Runs the real main window against generated audio for display tests. SetUp wipes the stored
 * placement and analysis keys, opens the page, then overrides its block, loudness and averaging
 * lengths, so every test starts from the same analysis. The helpers act on that single page the
 * way a user or its timers would, and pump events afterwards so the results are on screen before
 * anything is checked. TearDown destroys the page and restores HOME. Curves and Names read a
 * pane's curves in list order.
 */
#include "DisplayFixture.h"

#include <wx/utils.h>

#include "AppTestSupport.h"
#include "FileChooser.h"
#include "GuiTest.h"
#include "MyPlotFrame.h"
#include "SettingsKeys.h"
#include "zrbButton.h"

void DisplayTest::SetUp() {
    QuvConfig& settings = wxGetApp().settings;
    // Deleting these keys makes the page open as it would without a settings file, so state left
    // by an earlier test cannot leak into this one.
    for (const char* key : {kKeyWindowPos, kKeySmallBlocks, kKeyRmsSize, kKeyAveraging}) {
        settings.DeleteEntry(kSectionInternal, key);
    }
    wxGetApp().background = 192;
    wxGetApp().dbRange = 1;
    page = OpenMainPage();
    // These are set after opening, so they replace the page's own defaults of 400 ms, 3000 ms and
    // 30 s before any analysis runs.
    page->blockMs = 100;
    page->rmsMs = 600;
    page->averagingSec = 3;
}

void DisplayTest::TearDown() {
    SetFileChooser({});
    page->Destroy();
    // Destroy only queues a top-level window for deletion, so pumping lets it go before HOME is
    // reset.
    PumpFor(20);
    wxSetEnv("HOME", DeviceHome());
}

int DisplayTest::Show(const std::string& path) {
    wxGetApp().lastFile = path;
    page->fileText->SetValue(path);
    const int result = page->AnalyseAndDisplay(path);
    // Pumping lets the redraws and update-UI passes queued by the analysis run before a test
    // inspects the panes.
    PumpFor(30);
    return result;
}

bool DisplayTest::Enabled(int id) {
    // The update-UI pass applies the page's enable rules first. Plain tools then report through
    // the tool bar, while controls on the tool bar and any other id are checked as child windows.
    page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    if (wxToolBarToolBase* tool = page->toolBar->FindById(id)) {
        if (!tool->IsControl()) {
            return page->toolBar->GetToolEnabled(id);
        }
    }
    return page->FindWindow(id)->IsEnabled();
}

void DisplayTest::Command(wxEventType type, int id, int value) {
    wxCommandEvent event(type, id);
    // The int carries the new toggle state or selection index, as a real control's event would.
    event.SetInt(value);
    event.SetEventObject(page->FindWindow(id));
    page->GetEventHandler()->ProcessEvent(event);
}

void DisplayTest::SetLoop(bool on) {
    page->loopButton->SetValue(on);
    Command(wxEVT_SKIN_BUTTON_CLICKED, KivMainPage::ID_LOOP, on ? 1 : 0);
    EXPECT_EQ(page->player.loop, on);
}

void DisplayTest::UseDevice(const char* name) {
    // FindString gives wxNOT_FOUND for a missing name, and the assertion stops the helper there,
    // naming the device.
    const int index = page->deviceChoice->FindString(name);
    ASSERT_NE(index, wxNOT_FOUND) << name;
    page->deviceChoice->SetSelection(index);
    Command(wxEVT_CHOICE, KivMainPage::ID_DEVICE_CHOICE, index);
}

std::vector<float> DisplayTest::Square(int frames, float amplitude) {
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i) {
        // Odd frames are negative: frames 0, 1, 2 get a, -a, a.
        samples[i] = i % 2 ? -amplitude : amplitude;
    }
    return samples;
}

std::string DisplayTest::LevelsFile() {
    std::vector<float> samples = Square(kFrames, 0.25f);
    // Frames 185220 to 189629 are block 42 of 4410 frames at 44100 Hz, raised to 0.5.
    for (int i = 42 * 4410; i < 43 * 4410; ++i) {
        samples[i] = i % 2 ? -0.5f : 0.5f;
    }
    // 300000 / 4410 = 68.03, so this single sample lies in block 68.
    samples[300000] = 0.9f;
    return files.Write("levels.wav", samples, 1, kRate);
}

std::string DisplayTest::StereoFile(int frames) {
    return files.Write("stereo.wav",
                       AudioFixture::Interleave(Square(frames, 0.5f), Square(frames, 0.25f)), 2,
                       kRate);
}

std::vector<Curve*> Curves(MyPlotFrame* pane) {
    std::vector<Curve*> list;
    for (CurveList::compatibility_iterator node = pane->curves.GetFirst(); node;
         node = node->GetNext()) {
        list.push_back(node->GetData());
    }
    return list;
}

std::vector<wxString> Names(MyPlotFrame* pane) {
    std::vector<wxString> names;
    for (Curve* curve : Curves(pane)) {
        names.push_back(curve->name);
    }
    return names;
}
