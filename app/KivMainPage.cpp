#include "KivMainPage.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "AnalysisLimits.h"
#include "ControlHelpers.h"
#include "GaugeFeedback.h"
#include "ImageLoader.h"
#include "Images.h"
#include "KivApp.h"
#include "KivMainPageConstants.h"
#include "LoudnessSmoothing.h"
#include "MyPlotFrame.h"
#include "PlotView.h"
#include "SettingsKeys.h"
#include "TimeText.h"
#include "UpdateChecker.h"
#include "res/kiv.xpm"
#include "zrbButton.h"
#include "zrbFader.h"

wxIMPLEMENT_DYNAMIC_CLASS(KivMainPage, wxDialog);

namespace {

const int kXAxis = 0;
const int kYAxis = 1;
const int kBothAxes = 2;
const int kZoomFactorOne = 1;
const int kInfoRows = 6;

const unsigned char kPalette[16][3] = {{255, 0, 0},   {0, 0, 255},   {0, 192, 0},   {255, 255, 0},
                                       {255, 0, 255}, {0, 128, 0},   {0, 0, 128},   {128, 0, 0},
                                       {128, 0, 0},   {128, 0, 128}, {0, 128, 128}, {0, 128, 0},
                                       {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {128, 64, 0}};

const char* const kGridCaptions[] = {"Measurement type:", "Duration (M:S.ms):", "Samples :",
                                     "Data Format :",     "Sample rate :",      "Audio Channels :"};

wxArrayString Translated(std::initializer_list<const char*> texts) {
    wxArrayString list;
    for (const char* text : texts) {
        list.Add(wxGetTranslation(text));
    }
    return list;
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(KivMainPage, wxDialog)
    EVT_INIT_DIALOG(KivMainPage::OnInitDialog)
    EVT_CLOSE(KivMainPage::OnCloseWindow)
    EVT_SHOW(KivMainPage::OnShowWindow)
    EVT_MOVE(KivMainPage::OnMoveWindow)
    EVT_SIZE(KivMainPage::OnSizeWindow)
    EVT_BUTTON(ID_BROWSE, KivMainPage::OnBrowse)
    EVT_CHOICE(ID_HOST_CHOICE, KivMainPage::OnHostApiChoice)
    EVT_UPDATE_UI(ID_HOST_CHOICE, KivMainPage::OnUpdateHostChoice)
    EVT_CHOICE(ID_DEVICE_CHOICE, KivMainPage::OnDeviceChoice)
    EVT_UPDATE_UI(ID_DEVICE_CHOICE, KivMainPage::OnUpdateDeviceChoice)
    EVT_UPDATE_UI(ID_PLAY, KivMainPage::OnUpdatePlay)
    EVT_SKIN_BUTTON_CLICKED(ID_PLAY, KivMainPage::OnPlay)
    EVT_UPDATE_UI(ID_STOP, KivMainPage::OnUpdateStop)
    EVT_SKIN_BUTTON_CLICKED(ID_STOP, KivMainPage::OnStop)
    EVT_UPDATE_UI(ID_BACK, KivMainPage::OnUpdateBack)
    EVT_SKIN_BUTTON_CLICKED(ID_BACK, KivMainPage::OnBackToStart)
    EVT_SKIN_BUTTON_CLICKED(ID_LOOP, KivMainPage::OnLoop)
    EVT_FADER_CHANGED(ID_FADER, KivMainPage::OnVolume)
    EVT_MENU(ID_LOAD_PROJECT, KivMainPage::OnLoadProject)
    EVT_MENU(ID_SAVE_PROJECT, KivMainPage::OnSaveProject)
    EVT_UPDATE_UI(ID_SAVE_PROJECT, KivMainPage::OnUpdateSave)
    EVT_MENU(ID_PRINT, KivMainPage::OnPrint)
    EVT_UPDATE_UI(ID_PRINT, KivMainPage::OnUpdatePrint)
    EVT_MENU(ID_PREVIEW, KivMainPage::OnPrintPreview)
    EVT_UPDATE_UI(ID_PREVIEW, KivMainPage::OnUpdatePreview)
    EVT_MENU(ID_SHOW_PLOT1, KivMainPage::OnShowPlot1)
    EVT_MENU(ID_SHOW_PLOT2, KivMainPage::OnShowPlot2)
    EVT_MENU(ID_SHOW_PLOT3, KivMainPage::OnShowPlot3)
    EVT_MENU(ID_ZOOM_FIT, KivMainPage::OnZoomFit)
    EVT_UPDATE_UI(ID_ZOOM_FIT, KivMainPage::OnUpdateZoomFit)
    EVT_MENU(ID_SYNC_TO1, KivMainPage::OnSyncZoomTo1)
    EVT_UPDATE_UI(ID_SYNC_TO1, KivMainPage::OnUpdateSyncTo1)
    EVT_MENU(ID_SYNC_TO2, KivMainPage::OnSyncZoomTo2)
    EVT_UPDATE_UI(ID_SYNC_TO2, KivMainPage::OnUpdateSyncTo2)
    EVT_MENU(ID_SYNC_TO3, KivMainPage::OnSyncZoomTo3)
    EVT_UPDATE_UI(ID_SYNC_TO3, KivMainPage::OnUpdateSyncTo3)
    EVT_SLIDER(ID_BACKGROUND, KivMainPage::OnBackground)
    EVT_CHOICE(ID_BLOCK_CHOICE, KivMainPage::OnBlockChoice)
    EVT_UPDATE_UI(ID_BLOCK_CHOICE, KivMainPage::OnUpdateBlockChoice)
    EVT_CHOICE(ID_RMS_CHOICE, KivMainPage::OnRmsChoice)
    EVT_UPDATE_UI(ID_RMS_CHOICE, KivMainPage::OnUpdateRmsChoice)
    EVT_CHOICE(ID_AVERAGING_CHOICE, KivMainPage::OnAveragingChoice)
    EVT_UPDATE_UI(ID_AVERAGING_CHOICE, KivMainPage::OnUpdateAveragingChoice)
    EVT_CHOICE(ID_SCALE_CHOICE, KivMainPage::OnScaleRange)
    EVT_BUTTON(ID_COMPARE, KivMainPage::OnCompare)
    EVT_UPDATE_UI(ID_COMPARE, KivMainPage::OnUpdateCompare)
    EVT_BUTTON(ID_REFRESH, KivMainPage::OnRefresh)
    EVT_UPDATE_UI(ID_REFRESH, KivMainPage::OnUpdateRefresh)
    EVT_MENU(ID_ABOUT, KivMainPage::OnAbout)
    EVT_MENU(ID_QUIT, KivMainPage::OnQuit)
    EVT_COMMAND(ID_PLOT1, wxEVT_PLOT_SCROLLED, KivMainPage::OnPlotScrolled)
    EVT_TIMER(ID_ANALYSE_TIMER, KivMainPage::OnAnalyseTimer)
    EVT_TIMER(ID_OPEN_PROJECT_TIMER, KivMainPage::OnOpenProjectTimer)
    EVT_AUDIOPORT_POSITION(wxID_ANY, KivMainPage::OnPlaybackPosition)
    EVT_AUDIOPORT_FINISHED(wxID_ANY, KivMainPage::OnPlaybackFinished)
    EVT_MENU(ID_TOGGLE_PLAY, KivMainPage::OnTogglePlay)
    EVT_UPDATE_CHECKED(KivMainPage::OnUpdateCheckResult)
wxEND_EVENT_TABLE()
    // clang-format on

    KivMainPage::KivMainPage() {
    Init();
}

KivMainPage::KivMainPage(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style) {
    Init();
    Create(parent, id, caption, pos, size, style);
}

KivMainPage::~KivMainPage() {
    // A check still running gets a moment to give up; past it the program
    // is ending and the checker is left to its thread.
    const int shutdownWaitMs = 5000;
    if (updateChecker && updateChecker->StopAndWait(shutdownWaitMs)) {
        delete updateChecker;
    }
}

void KivMainPage::Init() {
    fileText = nullptr;
    gauge = nullptr;
    hostChoice = nullptr;
    deviceChoice = nullptr;
    playButton = stopButton = backButton = loopButton = nullptr;
    startTimeLabel = endTimeLabel = currentTimeLabel = nullptr;
    grid = nullptr;
    fader = nullptr;
    toolBar = nullptr;
    backgroundSlider = nullptr;
    blockChoice = rmsChoice = averagingChoice = scaleChoice = nullptr;
    compareButton = refreshButton = nullptr;
    plotSizer = nullptr;
    plot1 = plot2 = plot3 = nullptr;
    updaterWindow = nullptr;
    updateChecker = nullptr;
    blockMs = 400;
    rmsMs = 3000;
    averagingSec = 30;
    projectMode = false;
    gridFont = *wxSMALL_FONT;
    gridFont.SetPointSize(8);
    gridBackground = wxColour(255, 255, 235);
    hostApiIndex = 0;
    deviceIndex = -1;
    firstPeakCurve = nullptr;
    scaleRangeDb = 96;
    shownValues = {blockMs, rmsMs, averagingSec};
    analysing = false;
    placeCheckDue = false;
}

bool KivMainPage::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    SetIcon(GetIconResource("res/kiv.xpm"));
    if (GetSizer()) {
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
    for (int i = 0; i < 16; ++i) {
        curveColours[i] = wxColour(kPalette[i][0], kPalette[i][1], kPalette[i][2]);
    }
    scaleRangeDb = 96;
    SetPaneRange(plot1, scaleRangeDb);
    SetPaneRange(plot2, scaleRangeDb);
    SetGridCaptions();
    SetYAxisLabels();
    analyseTimer.SetOwner(this, ID_ANALYSE_TIMER);
    openProjectTimer.SetOwner(this, ID_OPEN_PROJECT_TIMER);
    blockMs = 400;
    rmsMs = 3000;
    averagingSec = 30;
    firstPeakCurve = nullptr;
    printData.SetOrientation(wxLANDSCAPE);
    printData.SetPaperId(wxPAPER_A4);
    printDialogData.SetPrintData(printData);
    ReadPlacement();
    audioPath.clear();
    projectName.clear();
    ReadAnalysisValues();
    shownValues = {blockMs, rmsMs, averagingSec};
    UpdatePlotTitles();
    SelectAnalysisChoices();
    projectMode = false;
    ListAudioDevices();
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->minXLabelDistance = 30;
        pane->Refresh();
    }
    wxAcceleratorEntry space(wxACCEL_NORMAL, WXK_SPACE, ID_TOGGLE_PLAY);
    SetAcceleratorTable(wxAcceleratorTable(1, &space));
    return true;
}

void KivMainPage::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* header = new wxBoxSizer(wxVERTICAL);
    top->Add(header, 0, wxEXPAND | wxALL, 3);
    CreateFileRow(header);
    gauge = new wxGauge(this, ID_GAUGE, 100, wxDefaultPosition, wxSize(-1, 10), wxGA_HORIZONTAL);
    gauge->SetValue(0);
    header->Add(gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    CreateTransportRow(header);
    CreateGridRow(top);
    CreateToolBar(top);
    CreatePlots(top);
    SetToolImages();
    plot3->SetAxisRangeFloat(kYAxis, -1.0f, 1.0f, false);
    fileText->SetBackgroundColour(gridBackground);
    for (int tool : {ID_SHOW_PLOT1, ID_SHOW_PLOT2, ID_SHOW_PLOT3}) {
        toolBar->ToggleTool(tool, true);
    }
    SetUpTransportButtons();
    SetUpGrid();
    SetUpFader();
    compareButton->Hide();
}

void KivMainPage::CreateFileRow(wxSizer* parent) {
    auto* row = new wxFlexGridSizer(1, 3, 0, 0);
    row->AddGrowableCol(1);
    parent->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Audio file:")), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT | wxBOTTOM, 3);
    fileText = new wxTextCtrl(this, ID_FILE_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_READONLY);
    fileText->SetBackgroundColour(wxColour(255, 255, 220));
    row->Add(fileText, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    auto* browse =
        new wxButton(this, ID_BROWSE, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    browse->SetDefault();
    browse->SetToolTip(_("Browse"));
    row->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxRIGHT | wxTOP | wxBOTTOM, 3);
}

void KivMainPage::CreateTransportRow(wxSizer* parent) {
    auto* row = new wxFlexGridSizer(1, 11, 0, 0);
    row->AddGrowableCol(1);
    row->AddGrowableCol(3);
    parent->Add(row, 0, wxEXPAND | wxALL, 0);
    const int labelFlags = wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT;
    const int choiceFlags = wxEXPAND | wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM;
    row->Add(new wxStaticText(this, wxID_STATIC, _("Host:")), 0, labelFlags, 5);
    hostChoice = new wxChoice(this, ID_HOST_CHOICE);
    row->Add(hostChoice, 0, choiceFlags, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Device:")), 0, labelFlags, 5);
    deviceChoice = new wxChoice(this, ID_DEVICE_CHOICE);
    row->Add(deviceChoice, 0, choiceFlags, 5);
    struct Transport {
        zrbButton** button;
        int id;
        const char* tip;
        bool toggle;
    };
    const Transport transports[] = {{&playButton, ID_PLAY, "Play", true},
                                    {&stopButton, ID_STOP, "Stop", false},
                                    {&backButton, ID_BACK, "Back to start", false},
                                    {&loopButton, ID_LOOP, "Loop", true}};
    for (const Transport& t : transports) {
        auto* button = new zrbButton(this, t.id, wxDefaultPosition);
        button->toggle = t.toggle;
        button->autoRepeat = false;
        button->value = false;
        button->hoverEnabled = false;
        button->passive = false;
        button->label.clear();
        button->SetToolTip(wxGetTranslation(t.tip));
        row->Add(button, 0, wxALIGN_CENTER | wxLEFT | wxTOP, 2);
        *t.button = button;
    }
    struct TimeLabel {
        wxStaticText** label;
        int id;
        const char* tip;
        int flags;
    };
    const TimeLabel labels[] = {
        {&startTimeLabel, ID_START_TIME, "Start time", wxLEFT | wxTOP | wxBOTTOM},
        {&endTimeLabel, ID_END_TIME, "End time", wxLEFT | wxTOP | wxBOTTOM},
        {&currentTimeLabel, ID_CURRENT_TIME, "Current time", wxALL}};
    for (const TimeLabel& t : labels) {
        auto* label = new wxStaticText(this, t.id, kNoTimeText, wxDefaultPosition, wxSize(80, 22),
                                       wxBORDER_STATIC | wxALIGN_CENTRE | wxST_NO_AUTORESIZE);
        label->SetToolTip(wxGetTranslation(t.tip));
        label->SetForegroundColour(wxColour(128, 255, 255));
        label->SetBackgroundColour(*wxBLACK);
        row->Add(label, 0, wxALIGN_CENTER | t.flags, 5);
        *t.label = label;
    }
}

void KivMainPage::CreateGridRow(wxSizer* parent) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    parent->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 3);
    grid = new wxGrid(this, ID_GRID, wxDefaultPosition, wxSize(714, 190),
                      wxBORDER_SUNKEN | wxHSCROLL | wxVSCROLL);
    grid->SetFont(
        wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Tahoma"));
    grid->SetDefaultColSize(200);
    grid->SetDefaultRowSize(17);
    grid->SetColLabelSize(17);
    grid->SetRowLabelSize(150);
    grid->CreateGrid(6, 2, wxGrid::wxGridSelectRows);
    row->Add(grid, 1, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
    fader = new zrbFader(this, ID_FADER, wxDefaultPosition, wxSize(50, -1), wxBORDER_SIMPLE);
    row->Add(fader, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
}

void KivMainPage::CreateToolBar(wxSizer* parent) {
    toolBar = new wxToolBar(this, ID_TOOLBAR, wxDefaultPosition, wxDefaultSize,
                            wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    const wxBitmap icon = GetBitmapResource("res/kiv.xpm");
    auto tool = [&](int id, wxItemKind kind, const char* help) {
        toolBar->AddTool(id, wxEmptyString, icon, wxNullBitmap, kind, wxGetTranslation(help),
                         wxEmptyString);
    };
    auto choice = [&](wxChoice*& control, int id, const wxArrayString& entries, const char* first,
                      const char* tip) {
        control = new wxChoice(toolBar, id, wxDefaultPosition, wxDefaultSize, entries);
        control->SetStringSelection(wxGetTranslation(first));
        control->SetToolTip(wxGetTranslation(tip));
        toolBar->AddControl(control);
    };
    tool(ID_LOAD_PROJECT, wxITEM_NORMAL, "Load project");
    tool(ID_SAVE_PROJECT, wxITEM_NORMAL, "Save project");
    toolBar->AddSeparator();
    tool(ID_PRINT, wxITEM_NORMAL, "Print project");
    tool(ID_PREVIEW, wxITEM_NORMAL, "Preview print");
    toolBar->AddSeparator();
    tool(ID_SHOW_PLOT1, wxITEM_CHECK, "Show/hide plot 1");
    tool(ID_SHOW_PLOT2, wxITEM_CHECK, "Show/hide plot 2");
    tool(ID_SHOW_PLOT3, wxITEM_CHECK, "Show/hide plot 3");
    toolBar->AddSeparator();
    tool(ID_ZOOM_FIT, wxITEM_NORMAL, "Zoom fit");
    tool(ID_SYNC_TO1, wxITEM_NORMAL, "Synchronize zoom 2,3 to 1");
    tool(ID_SYNC_TO2, wxITEM_NORMAL, "Synchronize zoom 1,3 to 2");
    tool(ID_SYNC_TO3, wxITEM_NORMAL, "Synchronize zoom 1,2 to 3");
    backgroundSlider = new wxSlider(toolBar, ID_BACKGROUND, 220, 0, 255, wxDefaultPosition,
                                    wxSize(180, -1), wxSL_HORIZONTAL);
    backgroundSlider->SetToolTip(_("Background"));
    toolBar->AddControl(backgroundSlider);
    toolBar->AddSeparator();
    choice(blockChoice, ID_BLOCK_CHOICE,
           Translated({"10 ms", "20 ms", "30 ms", "40 ms", "50 ms", "100 ms", "150 ms", "200 ms",
                       "400 ms"}),
           "50 ms", "Audio block size");
    choice(rmsChoice, ID_RMS_CHOICE,
           Translated({"400 ms", "600 ms", "1200 ms", "1800 ms", "3000 ms"}), "600 ms",
           "Loudness RMS window size");
    choice(averagingChoice, ID_AVERAGING_CHOICE,
           Translated({"3 sec", "6 sec", "8 sec", "15 sec", "30 sec"}), "8 sec", "Averaging size");
    toolBar->AddSeparator();
    choice(scaleChoice, ID_SCALE_CHOICE, Translated({"48 dB", "64 dB", "96 dB", "144 dB"}), "64 dB",
           "Scale range");
    toolBar->AddSeparator();
    compareButton = new wxButton(toolBar, ID_COMPARE, _("Compare..."), wxDefaultPosition,
                                 wxDefaultSize, wxBU_EXACTFIT);
    compareButton->SetToolTip(_("Compare current with saved project"));
    compareButton->Hide();
    toolBar->AddControl(compareButton);
    refreshButton = new wxButton(toolBar, ID_REFRESH, _("Refresh"), wxDefaultPosition,
                                 wxDefaultSize, wxBU_EXACTFIT);
    toolBar->AddControl(refreshButton);
    toolBar->AddSeparator();
    tool(ID_ABOUT, wxITEM_NORMAL, "About Korvant");
    tool(ID_QUIT, wxITEM_NORMAL, "Quit");
    toolBar->Realize();
    parent->Add(toolBar, 0, wxLEFT | wxRIGHT, 5);
}

void KivMainPage::CreatePlots(wxSizer* parent) {
    plotSizer = new wxFlexGridSizer(6, 1, 0, 0);
    parent->Add(plotSizer, 1, wxEXPAND | wxALL, 3);
    MyPlotFrame** panes[] = {&plot1, &plot2, &plot3};
    const int ids[] = {ID_PLOT1, ID_PLOT2, ID_PLOT3};
    for (int i = 0; i < 3; ++i) {
        *panes[i] = new MyPlotFrame(this, ids[i], wxDefaultPosition, wxSize(300, 150),
                                    wxBORDER_SUNKEN | wxWANTS_CHARS);
        plotSizer->Add(*panes[i], 0, wxFIXED_MINSIZE | wxEXPAND | wxALIGN_CENTER_VERTICAL, 3);
        plotSizer->AddGrowableRow(i);
    }
    plotSizer->AddGrowableCol(0);
}

void KivMainPage::SetToolImages() {
    const struct {
        int id;
        const EmbeddedImage& image;
    } tools[] = {{ID_SHOW_PLOT1, img_tool_show_plot1},
                 {ID_SHOW_PLOT2, img_tool_show_plot2},
                 {ID_SHOW_PLOT3, img_tool_show_plot3},
                 {ID_LOAD_PROJECT, img_tool_load_project},
                 {ID_SAVE_PROJECT, img_tool_save_project},
                 {ID_PRINT, img_tool_print_project},
                 {ID_PREVIEW, img_tool_preview_print},
                 {ID_ZOOM_FIT, img_tool_zoom_fit},
                 {ID_SYNC_TO1, img_tool_sync_zoom1},
                 {ID_SYNC_TO2, img_tool_sync_zoom2},
                 {ID_SYNC_TO3, img_tool_sync_zoom3},
                 {ID_QUIT, img_tool_quit},
                 {ID_ABOUT, img_tool_about}};
    for (const auto& tool : tools) {
        toolBar->SetToolNormalBitmap(tool.id, LoadEmbeddedBitmap(tool.image));
    }
}

void KivMainPage::SetUpTransportButtons() {
    const struct {
        zrbButton* button;
        const EmbeddedImage& strip;
    } buttons[] = {{playButton, img_transport_play},
                   {stopButton, img_transport_stop},
                   {backButton, img_transport_back},
                   {loopButton, img_transport_loop}};
    for (const auto& b : buttons) {
        b.button->SetImageStrip(b.strip.data, b.strip.size, 4);
        b.button->focusable = false;
    }
    wxFont font = startTimeLabel->GetFont();
    font.SetPointSize(12);
    for (wxStaticText* label : {startTimeLabel, endTimeLabel, currentTimeLabel}) {
        label->SetFont(font);
    }
}

void KivMainPage::SetUpGrid() {
    gridFont = *wxSMALL_FONT;
    gridFont.SetPointSize(8);
    for (int row = 0; row < 6; ++row) {
        grid->SetRowAttr(row, new wxGridCellAttr(*wxBLACK, gridBackground, gridFont, wxALIGN_LEFT,
                                                 wxALIGN_BOTTOM));
    }
    grid->EnableEditing(false);
    grid->SetDefaultCellBackgroundColour(gridBackground);
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_BOTTOM);
    grid->EnableDragRowSize(false);
    grid->EnableDragColMove(false);
    grid->EnableDragColSize(false);
    grid->SetDefaultCellFont(gridFont);
    wxClientDC dc(grid);
    dc.SetFont(gridFont);
    const int dataWidth =
        dc.GetTextExtent(_("Block size: 50 ms, loudness RMS size: 2000 ms, averaging size: 10 sec"))
            .x;
    grid->SetRowLabelSize(CaptionWidth(dc));
    grid->SetColMinimalWidth(0, dataWidth);
    grid->SetColSize(0, dataWidth);
    grid->SetColMinimalWidth(1, 200);
    grid->SetColSize(1, 200);
    grid->SetColLabelValue(0, _("Data"));
    grid->SetColLabelValue(1, _("Info"));
}

// The captions are drawn in the grid's label font, which here is wider than
// the cell font: measured in the cell font alone they would be cut off.
int KivMainPage::CaptionWidth(wxDC& dc) const {
    int width = dc.GetTextExtent(_("Measurement type:-")).x;
    dc.SetFont(grid->GetLabelFont());
    for (const char* caption : kGridCaptions) {
        width = std::max(width, dc.GetTextExtent(wxGetTranslation(caption) + "-").x);
    }
    dc.SetFont(gridFont);
    return width;
}

void KivMainPage::SetUpFader() {
    fader->SetRangeDb(-60, 6, 2);
    fader->SetDefaultDb(0);
    fader->SetValueDb(0, false);
    fader->colLabel = *wxBLACK;
    fader->Refresh();
    fader->SetBackgroundColour(
        DarkenColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), 0.1f));
    fader->knobStyle = 2;
    fader->ApplyKnobStyle();
    fader->UpdateLayout();
    fader->SetValue(fader->value, false, false);
    fader->Refresh();
    fader->knobAlign = 2;
    fader->UpdateLayout();
    fader->SetValue(fader->value, false, false);
    fader->Refresh();
    const struct {
        float db;
        const char* label;
    } marks[] = {{6, "+6"},    {3, "+3"},    {0, "0"},     {-3, "-3"},   {-6, "-6"},
                 {-12, "-12"}, {-18, "-18"}, {-24, "-24"}, {-36, "-36"}, {-60, "-inf"}};
    for (const auto& mark : marks) {
        fader->AddScaleMark(mark.db, mark.label);
    }
}

void KivMainPage::ReadPlacement() {
    WindowPos placement{};
    if (wxGetApp().settings.ReadWindowPos(kSectionInternal, kKeyWindowPos, placement)) {
        SetSize(placement.x, placement.y, placement.width, placement.height);
        if (placement.maximised == 1) {
            Maximize();
        } else {
            storedPlace = GetRect();
        }
    }
}

// A window manager may place the program's first window itself: GTK maps
// it before it has moved there while the frame's size is not known yet.
// The first place reported after showing tells; the stored one is then
// asked for once more, and later moves are the user's.
void KivMainPage::OnShowWindow(wxShowEvent& event) {
    event.Skip();
    placeCheckDue = event.IsShown() && !storedPlace.IsEmpty();
}

void KivMainPage::OnMoveWindow(wxMoveEvent& event) {
    event.Skip();
    CheckStoredPlace();
}

void KivMainPage::OnSizeWindow(wxSizeEvent& event) {
    event.Skip();
    CheckStoredPlace();
}

void KivMainPage::CheckStoredPlace() {
    if (!placeCheckDue) {
        return;
    }
    placeCheckDue = false;
    const wxRect place = storedPlace;
    storedPlace = wxRect();
    if (GetPosition() != place.GetPosition()) {
        SetSize(place);
    }
}

void KivMainPage::ReadAnalysisValues() {
    QuvConfig& settings = wxGetApp().settings;
    settings.ReadInt(kSectionInternal, kKeySmallBlocks, blockMs, true);
    settings.ReadInt(kSectionInternal, kKeyRmsSize, rmsMs, true);
    settings.ReadInt(kSectionInternal, kKeyAveraging, averagingSec, true);
    // A hand-edited or damaged file must not reach the arithmetic.
    blockMs = SaneAnalysisValue(blockMs, 400, kMaxBlockMs);
    rmsMs = SaneAnalysisValue(rmsMs, 3000, kMaxRmsMs);
    averagingSec = SaneAnalysisValue(averagingSec, 30, kMaxAveragingSec);
}

void KivMainPage::SelectAnalysisChoices() {
    blockChoice->SetSelection(blockChoice->FindString(wxString::Format("%d ms", blockMs)));
    rmsChoice->SetSelection(rmsChoice->FindString(wxString::Format("%d ms", rmsMs)));
    averagingChoice->SetSelection(
        averagingChoice->FindString(wxString::Format("%d sec", averagingSec)));
}

void KivMainPage::ListAudioDevices() {
    player.file = nullptr;
    player.Initialize();
    player.target = this;
    player.FillHostApiChoice(hostChoice);
    if (hostChoice->GetCount() > 0) {
        hostApiIndex = static_cast<int>(reinterpret_cast<wxIntPtr>(hostChoice->GetClientData(0)));
        player.FillDeviceChoice(hostApiIndex, deviceChoice);
        ApplyDeviceChoice();
    }
}

wxBitmap KivMainPage::GetBitmapResource(const wxString& name) {
    if (name == "res/kiv.xpm") {
        return wxBitmap(kiv_xpm);
    }
    return wxNullBitmap;
}

wxIcon KivMainPage::GetIconResource(const wxString& name) {
    if (name == "res/kiv.xpm") {
        return wxIcon(kiv_xpm);
    }
    return wxNullIcon;
}

void KivMainPage::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    const int grey = wxGetApp().background & 0xff;
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->viewColour = wxColour(grey, grey, grey);
        pane->view->SetBackgroundColour(pane->viewColour);
        pane->Refresh();
    }
    backgroundSlider->SetValue(grey);
    const int range = wxGetApp().dbRange;
    scaleChoice->SetSelection(
        range >= 0 && range < static_cast<int>(scaleChoice->GetCount()) ? range : wxNOT_FOUND);
    if (range >= 0 && range < 5) {
        scaleRangeDb = kScaleRanges[range];
    }
    SetPaneRange(plot1, scaleRangeDb);
    SetPaneRange(plot2, scaleRangeDb);
    SetYAxisLabels();
    plot1->Refresh();
    plot2->Refresh();
    openProjectTimer.StartOnce(100);
}

void KivMainPage::SetPaneRange(MyPlotFrame* pane, int rangeDb) {
    pane->SetAxisRangeFloat(kYAxis, static_cast<float>(-rangeDb), 0.0f, false);
}

void KivMainPage::SetYAxisLabels() {
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->ClearYTicks();
    }
    for (int i = 0; i <= scaleRangeDb; ++i) {
        const float v = static_cast<float>(-i);
        const wxString text = wxString::Format("%2.1f", v);
        for (MyPlotFrame* pane : {plot1, plot2}) {
            pane->AddTickFloat(kYAxis, v);
            pane->AddTickLabelFloat(kYAxis, v, text);
        }
    }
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
    plot1->title = wxString::Format(_("Peak/RMS %dms"), blockMs);
    plot1->Refresh();
    plot3->title = wxString::Format(_("Correlation/Stereo weight %dms"), blockMs);
    plot3->Refresh();
    plot2->title = wxString::Format(_("Loudness %dms"), rmsMs);
    plot2->Refresh();
}

void KivMainPage::SetGridCaptions() {
    for (int row = 0; row < 6; ++row) {
        grid->SetRowLabelValue(row, wxGetTranslation(kGridCaptions[row]));
    }
}

wxString KivMainPage::FormatTime(std::int64_t frames, bool shortForm) const {
    return FormatFrameTime(frames, mainParser.fileInfo.samplerate, shortForm);
}

wxString KivMainPage::FormatBlockTime(int block) const {
    // 64-bit, so blocks of a long file do not wrap.
    return FormatTime(static_cast<std::int64_t>(block) * ShownBlockFrames());
}

int KivMainPage::ShownBlockFrames() const {
    return AudioParser::BlockFrames(mainParser.fileInfo.samplerate, shownValues.blockMs);
}

// The display run.

void KivMainPage::PrepareDisplayRun() {
    StopPlayback();
    playButton->Enable(false);
    ClearResults();
    wxCommandEvent cleared;
    OnPlotScrolled(cleared);
}

int KivMainPage::AnalyseAndDisplay(const wxString& path) {
    if (analysing) {
        return -1;
    }
    // The values go with the results, whatever the choices show meanwhile.
    const AnalysisValues values{blockMs, rmsMs, averagingSec};
    PrepareDisplayRun();
    if (!path.empty()) {
        const int result = Analyse(mainParser, path, values);
        if (result != 0) {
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
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    gauge->SetValue(gauge->GetValue());
}

void KivMainPage::ShowResults() {
    ShowResults(AnalysisValues{blockMs, rmsMs, averagingSec});
}

void KivMainPage::ShowResults(const AnalysisValues& values) {
    shownValues = values;
    ShowFileInfo();
    SetXAxisLabels();
    FillResultsGrid();
    AddLevelCurves(mainParser, wxEmptyString, 0, true);
    AddLoudnessCurves(mainParser, wxEmptyString, 0, 1);
    AddStereoCurves(mainParser, wxEmptyString, 0, 1);
    ZoomAllToFit();
}

int KivMainPage::Analyse(AudioParser& parser, const wxString& path, const AnalysisValues& values) {
    analysing = true;
    GaugeFeedback feedback(gauge);
    int result;
    {
        wxBusyCursor busy;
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
    mainParser.FreeArrays();
    mainParser.analysed = false;
}

void KivMainPage::ShowError(const wxString& format, const wxString& path) {
    wxMessageBox(wxString::Format(format, path), GetTitle(), wxOK | wxICON_ERROR);
}

int KivMainPage::CompareAndDisplay(const wxString& path) {
    if (analysing) {
        return -1;
    }
    StopPlayback();
    playButton->Enable(false);
    RetireCompareCurves();
    // Analysed with the values of the results on screen, so the curves align.
    if (!path.empty()) {
        const int result = Analyse(compareParser, path, shownValues);
        if (result != 0) {
            return result;
        }
    }
    if (compareParser.fileInfo.frames != mainParser.fileInfo.frames) {
        ShowError(_("File has different sample count! \n%s"), path);
        return -1;
    }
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
        retiredCompareValues.emplace_back(curve->values, curve->values + curve->count);
        curve->values = retiredCompareValues.back().data();
    }
    compareCurves.clear();
}

void KivMainPage::ClearResults() {
    ClearResultRows();
    firstPeakCurve = nullptr;
    compareCurves.clear();
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->ClearCurves();
    }
    retiredCompareValues.clear();
}

void KivMainPage::ClearResultRows() {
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
    for (int c = 0; c < channels && c < AudioParser::kChannelSlots; ++c) {
        const int row = kInfoRows + c;
        AddResultRow(row, wxString::Format(_("Channel %2d :"), c + 1));
        const double peakDb = 20.0 * std::log10(mainParser.maxPeak[c]);
        const double rmsDb = 20.0 * std::log10(mainParser.maxRms[c]);
        grid->SetCellValue(row, 0,
                           wxString::Format(_("Peak: %3.2f dB at %s,  RMS: %3.2f dB at %s"), peakDb,
                                            FormatTime(mainParser.maxPeakFrame[c]), rmsDb,
                                            FormatTime(frames * mainParser.maxRmsBlock[c])));
        if (peakDb > -0.3) {
            ShowWarning(row, "Channel might clip!");
        }
    }
    if (channels == 2) {
        const int weightRow = kInfoRows + channels;
        AddResultRow(weightRow, _("Stereo weight :"));
        const double weight = mainParser.stereoWeightMean;
        grid->SetCellValue(weightRow, 0, wxString::Format("%02.2f", weight));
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
    const int count = mainParser.blockCount;
    const std::int64_t frames = ShownBlockFrames();
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->ClearXTicks();
        pane->SetAxisRangeInt(kXAxis, 0, count, false);
    }
    // The labels run on to twice the data; past the int range they would
    // wrap, and they are never drawn there anyway.
    for (std::int64_t k = 0; 5 * k < count; ++k) {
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
    return perBlock > 0 ? frames / perBlock : 0;
}

Curve* KivMainPage::AddResultCurve(MyPlotFrame* pane, AudioParser& parser, int count, float* values,
                                   const wxString& name, int colour, int xStep,
                                   int lengthOverride) {
    Curve* curve =
        pane->AddCurve(count, values, name, curveColours[colour], xStep, lengthOverride, -1);
    if (&parser == &compareParser) {
        compareCurves.push_back(curve);
    }
    return curve;
}

void KivMainPage::AddLevelCurves(AudioParser& parser, const wxString& prefix, int firstColour,
                                 bool markers) {
    const int channels = std::min(parser.fileInfo.channels, AudioParser::kChannelSlots);
    for (int c = 0; c < channels; ++c) {
        const ChannelArrays& arrays = parser.channelData[c];
        Curve* peak =
            AddResultCurve(plot1, parser, parser.blockCount, arrays.peakDb,
                           wxString::Format(wxGetTranslation(prefix + "Peak Ch. %d"), c + 1),
                           firstColour + c, 1, 0);
        if (markers && c == 0) {
            firstPeakCurve = peak;
        }
        if (markers) {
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
    const int step = std::max(shownValues.rmsMs / shownValues.blockMs, 1);
    float* loudness = parser.channelData[0].loudDb;
    float* average = parser.channelData[1].loudDb;
    AddResultCurve(plot2, parser, parser.loudnessCount, loudness, prefix + "Loudness all channels",
                   colour, step, parser.blockCount);
    // Every run averages afresh from the unsmoothed values.
    if (loudness && average) {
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
        pane->Zoom(kBothAxes, kZoomFactorOne, 1.0, true);
    }
}

void KivMainPage::OnAnalyseTimer(wxTimerEvent&) {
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
    if (static_cast<int>(last) == firstPeakCurve->count) {
        endTimeLabel->SetLabel(mainParser.GetDurationText());
    } else {
        endTimeLabel->SetLabel(FormatTime(frames * last));
    }
}

void KivMainPage::OnPlaybackPosition(wxAudioPortEvent&) {
    const std::int64_t pos = player.start + player.rangeLength - player.framesLeft;
    currentTimeLabel->SetLabel(FormatTime(pos));
    const int block = static_cast<int>(FramesToBlock(pos));
    plot1->SetCursorPos(block);
    plot3->SetCursorPos(block);
    plot2->SetCursorPos(block);
    // Only when not yielding already: position events nest here.
    wxTheApp->Yield(true);
}
