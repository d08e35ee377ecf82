// The main window: its construction and layout, the event table, its
// placement, and the values and devices it starts with.
#include "KivMainPage.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

#include "AnalysisLimits.h"
#include "ControlHelpers.h"
#include "ImageLoader.h"
#include "Images.h"
#include "KivApp.h"
#include "KivMainPageConstants.h"
#include "MyPlotFrame.h"
#include "PlotView.h"
#include "SettingsKeys.h"
#include "SettledServerRect.h"
#include "TimeText.h"
#include "UpdateChecker.h"
#include "res/kiv.xpm"
#include "zrbButton.h"
#include "zrbFader.h"

// Dynamic class information lets wxWidgets create the dialog through the default constructor,
// which only runs Init.
wxIMPLEMENT_DYNAMIC_CLASS(KivMainPage, wxDialog);

namespace {

// Sixteen RGB triples that Create copies into curveColours, index for index.
const unsigned char kPalette[16][3] = {{255, 0, 0},   {0, 0, 255},   {0, 192, 0},   {255, 255, 0},
                                       {255, 0, 255}, {0, 128, 0},   {0, 0, 128},   {128, 0, 0},
                                       {128, 0, 0},   {128, 0, 128}, {0, 128, 128}, {0, 128, 0},
                                       {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {128, 64, 0}};

// Each text is looked up in the current translation catalogue in list order, so the entries show
// translated while their order stays fixed.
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
    EVT_IDLE(KivMainPage::OnIdle)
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
    // Two-step creation: this constructor only sets the members, and Create must follow before the
    // window is used.
    Init();
}

KivMainPage::KivMainPage(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style) {
    // Init runs first, so every pointer and value is set before CreateControls and the set-up
    // steps reach them.
    Init();
    Create(parent, id, caption, pos, size, style);
}

KivMainPage::~KivMainPage() {
    // A check still running gives up at once.
    if (updateChecker) {
        // Stopped before it is deleted; the pointer stays null when no checker was ever made.
        updateChecker->StopAndWait();
        delete updateChecker;
    }
}

// Clears every control pointer and gives the analysis values their defaults; Create sets blockMs,
// rmsMs and averagingSec again and then reads them from the settings.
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
    // The block, RMS and averaging values as a triple; Create takes it again once the settings are
    // read.
    shownValues = {blockMs, rmsMs, averagingSec};
    analysing = false;
    // Counts the resizes SettlePlacement has asked for; at kMaxPlaceAsks it stops asking.
    placeAsks = 0;
}

// Order matters here. The controls must exist before the icon, size hints, pane ranges, grid
// captions and choice selections touch them. ReadAnalysisValues must run before the copy into
// shownValues and before SelectAnalysisChoices. Centre must come before ReadPlacement, so a stored
// place replaces the centred one.
bool KivMainPage::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style) {
    // Keeps command events of the dialog's controls from travelling on to a parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    SetIcon(GetIconResource("res/kiv.xpm"));
    if (GetSizer()) {
        // The minimum size comes from the sizer's layout, so the window cannot be made smaller
        // than its controls need.
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
    for (int i = 0; i < 16; ++i) {
        curveColours[i] = wxColour(kPalette[i][0], kPalette[i][1], kPalette[i][2]);
    }
    // The panes start at 96 dB; OnInitDialog replaces this with the stored range when its index
    // lies in 0..4.
    scaleRangeDb = 96;
    SetPaneRange(plot1, scaleRangeDb);
    SetPaneRange(plot2, scaleRangeDb);
    SetGridCaptions();
    SetYAxisLabels();
    // The owners send each timer's events to the EVT_TIMER entry with the same ID.
    analyseTimer.SetOwner(this, ID_ANALYSE_TIMER);
    openProjectTimer.SetOwner(this, ID_OPEN_PROJECT_TIMER);
    blockMs = 400;
    rmsMs = 3000;
    averagingSec = 30;
    firstPeakCurve = nullptr;
    printData.SetOrientation(wxLANDSCAPE);
    printData.SetPaperId(wxPAPER_A4);
    // printDialogData keeps its own copy, taken here after orientation and paper are set; a later
    // change to printData needs another SetPrintData.
    printDialogData.SetPrintData(printData);
    // Runs after the size hints and Centre, so a stored place overrides both.
    ReadPlacement();
    audioPath.clear();
    projectName.clear();
    ReadAnalysisValues();
    // Taken after ReadAnalysisValues, so it matches the values just read and checked.
    shownValues = {blockMs, rmsMs, averagingSec};
    UpdatePlotTitles();
    SelectAnalysisChoices();
    projectMode = false;
    // The host and device choices exist by now, since CreateControls built them.
    ListAudioDevices();
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->minXLabelDistance = 30;
        pane->Refresh();
    }
    // Space sends ID_TOGGLE_PLAY as a menu command, which the event table routes to OnTogglePlay.
    wxAcceleratorEntry space(wxACCEL_NORMAL, WXK_SPACE, ID_TOGGLE_PLAY);
    SetAcceleratorTable(wxAcceleratorTable(1, &space));
    return true;
}

// Builds the layout top to bottom. A header holds the file row, the progress gauge and the
// transport row, followed by the grid with the fader, the toolbar and the three plot panes. The
// set-up calls come last because they need those controls.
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
    // Only plot3 gets a fixed -1..1 y range; plot1 and plot2 get their dB range in Create and
    // OnInitDialog.
    plot3->SetAxisRangeFloat(kYAxis, -1.0f, 1.0f, false);
    // Replaces the colour that CreateFileRow gave the text box.
    fileText->SetBackgroundColour(gridBackground);
    // The show/hide tools start pressed, matching the panes, which start shown.
    for (int tool : {ID_SHOW_PLOT1, ID_SHOW_PLOT2, ID_SHOW_PLOT3}) {
        toolBar->ToggleTool(tool, true);
    }
    SetUpTransportButtons();
    SetUpGrid();
    SetUpFader();
    compareButton->Hide();
}

void KivMainPage::CreateFileRow(wxSizer* parent) {
    // One row of three cells; only column 1, the text box, takes the spare width.
    auto* row = new wxFlexGridSizer(1, 3, 0, 0);
    row->AddGrowableCol(1);
    parent->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Audio file:")), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT | wxBOTTOM, 3);
    fileText = new wxTextCtrl(this, ID_FILE_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_READONLY);
    fileText->SetBackgroundColour(wxColour(255, 255, 220));
    // In a grid sizer an alignment would take back wxEXPAND's height.
    row->Add(fileText, 0, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 5);
    auto* browse =
        new wxButton(this, ID_BROWSE, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // As the default button, Browse is pressed by Enter in the dialog.
    browse->SetDefault();
    browse->SetToolTip(_("Browse"));
    row->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxRIGHT | wxTOP | wxBOTTOM, 3);
}

void KivMainPage::CreateTransportRow(wxSizer* parent) {
    // Eleven cells: host label and choice, device label and choice, four transport buttons and
    // three time labels. Columns 1 and 3, the two choices, take the spare width.
    auto* row = new wxFlexGridSizer(1, 11, 0, 0);
    row->AddGrowableCol(1);
    row->AddGrowableCol(3);
    parent->Add(row, 0, wxEXPAND | wxALL, 0);
    const int labelFlags = wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT;
    const int choiceFlags = wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM;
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
    // Each entry's pointer to a member receives its new button, so this loop sets playButton
    // through loopButton; play and loop toggle, stop and back do not.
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
        // A fixed 80x22 size with wxST_NO_AUTORESIZE, so a new time text does not change the
        // layout; each label starts with kNoTimeText.
        auto* label = new wxStaticText(this, t.id, kNoTimeText, wxDefaultPosition, wxSize(80, 22),
                                       wxBORDER_STATIC | wxALIGN_CENTRE | wxST_NO_AUTORESIZE);
        label->SetToolTip(wxGetTranslation(t.tip));
        label->SetForegroundColour(wxColour(128, 255, 255));
        label->SetBackgroundColour(*wxBLACK);
        // Only the current-time label, the last one, has space on all four sides.
        row->Add(label, 0, wxALIGN_CENTER | t.flags, 5);
        *t.label = label;
    }
}

void KivMainPage::CreateGridRow(wxSizer* parent) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    parent->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 3);
    // Six rows and two columns; a click selects whole rows, and SetUpGrid later sets the row
    // attributes and column widths.
    grid = new wxGrid(this, ID_GRID, wxDefaultPosition, wxSize(714, 190),
                      wxBORDER_SUNKEN | wxHSCROLL | wxVSCROLL);
    grid->SetFont(
        wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Tahoma"));
    grid->SetDefaultColSize(200);
    grid->SetDefaultRowSize(17);
    grid->SetColLabelSize(17);
    grid->SetRowLabelSize(150);
    grid->CreateGrid(6, 2, wxGrid::wxGridSelectRows);
    // Proportion 1 gives the grid the row's spare width, while the fader keeps its 50-pixel width
    // and stretches in height.
    row->Add(grid, 1, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
    fader = new zrbFader(this, ID_FADER, wxDefaultPosition, wxSize(50, -1), wxBORDER_SIMPLE);
    row->Add(fader, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
}

void KivMainPage::CreateToolBar(wxSizer* parent) {
    // Every tool starts with the program icon; after Realize, SetToolImages puts in a bitmap for
    // each of the thirteen tools.
    toolBar = new wxToolBar(this, ID_TOOLBAR, wxDefaultPosition, wxDefaultSize,
                            wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    const wxBitmap icon = GetBitmapResource("res/kiv.xpm");
    // The help text becomes the tool's short help, which is its tooltip.
    auto tool = [&](int id, wxItemKind kind, const char* help) {
        toolBar->AddTool(id, wxEmptyString, icon, wxNullBitmap, kind, wxGetTranslation(help),
                         wxEmptyString);
    };
    // Builds a choice on the toolbar and preselects the translated `first`. The same catalogue
    // lookup on both sides makes the string match. SelectAnalysisChoices and OnInitDialog later
    // replace these selections.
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
    // A grey level from 0 to 255; OnInitDialog sets it to the application's stored background.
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
    // Realize must follow the last AddTool and AddControl, or the toolbar would not lay out what
    // was added.
    toolBar->Realize();
    // Without wxEXPAND the toolbar keeps its own width.
    parent->Add(toolBar, 0, wxLEFT | wxRIGHT, 5);
}

void KivMainPage::CreatePlots(wxSizer* parent) {
    plotSizer = new wxFlexGridSizer(6, 1, 0, 0);
    parent->Add(plotSizer, 1, wxEXPAND | wxALL, 3);
    // Pointers to the three members, so the loop can set plot1, plot2 and plot3 in turn.
    MyPlotFrame** panes[] = {&plot1, &plot2, &plot3};
    const int ids[] = {ID_PLOT1, ID_PLOT2, ID_PLOT3};
    for (int i = 0; i < 3; ++i) {
        *panes[i] = new MyPlotFrame(this, ids[i], wxDefaultPosition, wxSize(300, 150),
                                    wxBORDER_SUNKEN | wxWANTS_CHARS);
        // Each pane fills its growable row, so the panes share the height.
        plotSizer->Add(*panes[i], 0, wxFIXED_MINSIZE | wxEXPAND, 3);
        plotSizer->AddGrowableRow(i);
    }
    // The single column grows, so each pane takes the full width.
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
        // Each button takes its picture strip from an embedded image.
        b.button->SetImageStrip(b.strip.data, b.strip.size, 4);
        b.button->focusable = false;
    }
    // The three time labels share one 12-point copy of the first label's font.
    wxFont font = startTimeLabel->GetFont();
    font.SetPointSize(12);
    for (wxStaticText* label : {startTimeLabel, endTimeLabel, currentTimeLabel}) {
        label->SetFont(font);
    }
}

void KivMainPage::SetUpGrid() {
    gridFont = *wxSMALL_FONT;
    gridFont.SetPointSize(8);
    // One attribute for each of the six rows made by CreateGrid; the grid takes ownership of each
    // new attribute.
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
    // A client DC on the grid, used only to measure text in gridFont.
    wxClientDC dc(grid);
    dc.SetFont(gridFont);
    // Column 0 is as wide as this sample data line in the cell font, so a line of that length
    // fits.
    const int dataWidth =
        dc.GetTextExtent(_("Block size: 50 ms, loudness RMS size: 2000 ms, averaging size: 10 sec"))
            .x;
    // Called while the DC holds gridFont, which CaptionWidth needs for its first sample.
    grid->SetRowLabelSize(CaptionWidth(dc));
    grid->SetColMinimalWidth(0, dataWidth);
    grid->SetColSize(0, dataWidth);
    // The Info column is fixed at 200 pixels.
    grid->SetColMinimalWidth(1, 200);
    grid->SetColSize(1, 200);
    grid->SetColLabelValue(0, _("Data"));
    grid->SetColLabelValue(1, _("Info"));
}

// The captions are drawn in the grid's label font, which here is wider than
// the cell font: measured in the cell font alone they would be cut off.
int KivMainPage::CaptionWidth(wxDC& dc) const {
    // Measured in the cell font, before the switch to the label font.
    int width = dc.GetTextExtent(_("Measurement type:-")).x;
    dc.SetFont(grid->GetLabelFont());
    for (const char* caption : kGridCaptions) {
        // Each caption is measured with a '-' added, like the first sample, and the widest one
        // wins.
        width = std::max(width, dc.GetTextExtent(wxGetTranslation(caption) + "-").x);
    }
    // Leaves the DC in the cell font it had on entry.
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
    // After each layout change, the current value is set again and drawn, so the knob is placed
    // anew under the new style and then under the new alignment.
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
    // When nothing can be read, the window keeps its centred place and nothing is left to settle.
    if (wxGetApp().settings.ReadWindowPos(kSectionInternal, kKeyWindowPos, placement)) {
        SetSize(placement.x, placement.y, placement.width, placement.height);
        if (placement.maximised == 1) {
            Maximize();
        } else {
            // The rect as the toolkit took it. A maximised window leaves storedPlace empty, so its
            // place is never settled at idle time.
            storedPlace = GetRect();
        }
    }
}

// A window manager may place the program's first window elsewhere: GTK
// maps it before the frame's decorations are known and may then shrink it
// to its minimum, even after the stored place was asked for. So the stored
// place is asked for again whenever the server has settled on another one,
// until it holds there; a manager that keeps its own idea gets a few asks.
bool KivMainPage::PlacementPending() const {
    // Pending only once the window is shown, and until SettlePlacement or DoSetSize empties
    // storedPlace.
    return IsShown() && !storedPlace.IsEmpty();
}

void KivMainPage::OnIdle(wxIdleEvent& event) {
    // Skipped, so other idle handlers still see the event.
    event.Skip();
    if (PlacementPending()) {
        SettlePlacement();
    }
}

void KivMainPage::SettlePlacement() {
    wxRect server;
    // The server has not settled on a place yet; a later idle event tries again.
    if (!SettledServerRect(this, server)) {
        return;
    }
    // Both the server and the window's own account, which is what Quit
    // stores: the toolkit may learn the frame's decorations late.
    if ((server == storedPlace && GetRect() == storedPlace) || placeAsks == kMaxPlaceAsks) {
        // An empty rect ends the wait, so OnIdle stops calling here.
        storedPlace = wxRect();
    } else if (GetRect() != storedPlace) {
        // Otherwise the last ask is still on its way. Past this class's own
        // DoSetSize, which would take it for a new place.
        ++placeAsks;
        wxDialog::DoSetSize(storedPlace.x, storedPlace.y, storedPlace.width, storedPlace.height,
                            wxSIZE_AUTO);
    }
}

// A place given while the stored one is still asked for, by the program or
// a caller, wins over it.
void KivMainPage::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    if (PlacementPending()) {
        // SetSize, Move and SetRect all end up here, so any of them ends the settling.
        storedPlace = wxRect();
    }
    wxDialog::DoSetSize(x, y, width, height, sizeFlags);
}

// Example: a stored blockMs of 0 becomes 400, and an rmsMs of 700000, above kMaxRmsMs, becomes
// 3000.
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
    // FindString gives wxNOT_FOUND for a value missing from the list, for example a valid 250 ms,
    // and the choice then shows no selection. The defaults 400, 3000 and 30 are all entries.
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
        // Each host entry's client data holds its host API index as a pointer-sized integer; the
        // first entry is taken at start.
        hostApiIndex = static_cast<int>(reinterpret_cast<wxIntPtr>(hostChoice->GetClientData(0)));
        // With no host entries, the device list is not filled and hostApiIndex stays 0.
        player.FillDeviceChoice(hostApiIndex, deviceChoice);
        ApplyDeviceChoice();
    }
}

wxBitmap KivMainPage::GetBitmapResource(const wxString& name) {
    // Only this one name is known; any other gives a null bitmap.
    if (name == "res/kiv.xpm") {
        return wxBitmap(kiv_xpm);
    }
    return wxNullBitmap;
}

wxIcon KivMainPage::GetIconResource(const wxString& name) {
    // Only this one name is known; any other gives a null icon.
    if (name == "res/kiv.xpm") {
        return wxIcon(kiv_xpm);
    }
    return wxNullIcon;
}

void KivMainPage::OnInitDialog(wxInitDialogEvent& event) {
    // Skipped, so the dialog's default initialisation still runs.
    event.Skip();
    // The mask keeps the stored value in 0..255 for the colour and the slider; 300, for example,
    // becomes 44.
    const int grey = wxGetApp().background & 0xff;
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->viewColour = wxColour(grey, grey, grey);
        pane->view->SetBackgroundColour(pane->viewColour);
        pane->Refresh();
    }
    backgroundSlider->SetValue(grey);
    const int range = wxGetApp().dbRange;
    // An index outside the choice's entries leaves it with no selection.
    scaleChoice->SetSelection(
        range >= 0 && range < static_cast<int>(scaleChoice->GetCount()) ? range : wxNOT_FOUND);
    // Any other stored index keeps the 96 dB that Create set.
    if (range >= 0 && range < 5) {
        scaleRangeDb = kScaleRanges[range];
    }
    SetPaneRange(plot1, scaleRangeDb);
    SetPaneRange(plot2, scaleRangeDb);
    SetYAxisLabels();
    plot1->Refresh();
    plot2->Refresh();
    // Fires once, 100 ms later, from the event loop of the modal run; OnOpenProjectTimer handles
    // it.
    openProjectTimer.StartOnce(100);
}
