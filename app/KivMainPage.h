#pragma once

#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <cstdint>
#include <vector>

#include "AudioParser.h"
#include "Player.h"
#include "wxAudioPortEvent.h"

class Curve;
class MyPlotFrame;
class UpdateChecker;
class UpdaterDlg;
class zrbButton;
class zrbFader;
class wxzrbFaderEvent;

// The program's main window: a resizable dialog run modally for the whole
// life of the program, holding the analysis, the player and the plot panes.
class KivMainPage : public wxDialog {
  public:
    enum {
        ID_DIALOG = 10000,
        ID_BROWSE = 10001,
        ID_FILE_TEXT = 10002,
        ID_BLOCK_CHOICE = 10003,
        ID_GAUGE = 10004,
        ID_PLOT1 = 10005,
        ID_PLOT2 = 10006,
        ID_PLOT3 = 10007,
        ID_TOOLBAR = 10008,
        ID_SHOW_PLOT1 = 10009,
        ID_SHOW_PLOT2 = 10010,
        ID_SHOW_PLOT3 = 10011,
        ID_LOAD_PROJECT = 10012,
        ID_SAVE_PROJECT = 10013,
        ID_SYNC_TO1 = 10014,
        ID_ZOOM_FIT = 10015,
        ID_PRINT = 10016,
        ID_PREVIEW = 10017,
        ID_SYNC_TO2 = 10018,
        ID_SYNC_TO3 = 10019,
        ID_COMPARE = 10020,
        ID_ABOUT = 10023,
        ID_QUIT = 10024,
        ID_GRID = 10025,
        ID_AVERAGING_CHOICE = 10026,
        ID_RMS_CHOICE = 10027,
        ID_REFRESH = 10028,
        ID_HOST_CHOICE = 10029,
        ID_DEVICE_CHOICE = 10030,
        ID_PLAY = 10031,
        ID_STOP = 10032,
        ID_BACK = 10033,
        ID_LOOP = 10034,
        ID_START_TIME = 10035,
        ID_END_TIME = 10036,
        ID_CURRENT_TIME = 10037,
        ID_FADER = 10038,
        ID_SCALE_CHOICE = 10039,
        ID_BACKGROUND = 10040,
        ID_TOGGLE_PLAY = 11123,
        ID_ANALYSE_TIMER = 1,
        ID_OPEN_PROJECT_TIMER = 2,
    };
    static constexpr long kStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                   wxMAXIMIZE_BOX | wxMINIMIZE_BOX | wxTAB_TRAVERSAL |
                                   wxCLIP_CHILDREN;

    KivMainPage();
    KivMainPage(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    ~KivMainPage() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void CreateControls();

    static wxBitmap GetBitmapResource(const wxString& name);
    static wxIcon GetIconResource(const wxString& name);

    void StopPlayback();
    bool ApplyDeviceChoice();
    void SetGridCaptions();
    void SetYAxisLabels();
    void UpdatePlotTitles();
    wxString FormatTime(std::int64_t frames, bool shortForm = false) const;
    wxString FormatBlockTime(int block) const;

    // The analysis values of a display run.
    struct AnalysisValues {
        int blockMs;
        int rmsMs;
        int averagingSec;
    };

    // A display run: analyses the file into mainParser and shows it; with
    // an empty path shows what mainParser holds, with the current values.
    int AnalyseAndDisplay(const wxString& path);
    int CompareAndDisplay(const wxString& path);
    // The two halves of a display run without an analysis, for results
    // restored into mainParser: stop playback and clear the display (before
    // the engine's arrays change), then show the engine's results with the
    // current analysis values, or with the values given (shownValues
    // redraws the results on screen as they were).
    void PrepareDisplayRun();
    void ShowResults();
    void ShowResults(const AnalysisValues& values);
    void ClearResults();
    void ClearResultRows();
    void ShowFileInfo();
    void FillResultsGrid();
    void SetXAxisLabels();
    std::int64_t FramesToBlock(std::int64_t frames) const;
    void SelectChoiceByValue(int which);
    // Frames per block of the results on screen.
    int ShownBlockFrames() const;
    // While an analysis runs, its yields let handlers in: none of them may
    // analyse, restore or read the engines.
    bool IsAnalysing() const { return analysing; }
    // Results that may be saved, printed or played.
    bool ResultsAvailable() const;
    // Writes the results on screen as a project; tells the user when the
    // file could not be written, and keeps the old file then.
    bool SaveProject(const wxString& path);
    // Reads a project into mainParser and the analysis values; rejected
    // files leave the window and the engine as they were.
    bool LoadProject(const wxString& path);
    // Starts an update check unless one is running.
    void CheckForUpdate(bool manual);
    // Asks for a folder and opens the download window.
    void DownloadUpdate();

    wxTextCtrl* fileText;
    wxGauge* gauge;
    wxChoice* hostChoice;
    wxChoice* deviceChoice;
    zrbButton* playButton;
    zrbButton* stopButton;
    zrbButton* backButton;
    zrbButton* loopButton;
    wxStaticText* startTimeLabel;
    wxStaticText* endTimeLabel;
    wxStaticText* currentTimeLabel;
    wxGrid* grid;
    zrbFader* fader;
    wxToolBar* toolBar;
    wxSlider* backgroundSlider;
    wxChoice* blockChoice;
    wxChoice* rmsChoice;
    wxChoice* averagingChoice;
    wxChoice* scaleChoice;
    wxButton* compareButton;
    wxButton* refreshButton;
    wxFlexGridSizer* plotSizer;
    MyPlotFrame* plot1;
    MyPlotFrame* plot2;
    MyPlotFrame* plot3;
    wxPrintDialogData printDialogData;
    wxPrintData printData;
    wxString audioPath;
    wxString projectName;
    UpdaterDlg* updaterWindow;
    UpdateChecker* updateChecker;
    AudioParser mainParser;
    AudioParser compareParser;
    Player player;
    wxColour curveColours[16];
    wxTimer analyseTimer;
    wxTimer openProjectTimer;
    int blockMs;
    int rmsMs;
    int averagingSec;
    bool projectMode;
    wxFont gridFont;
    wxColour gridBackground;
    int hostApiIndex;
    int deviceIndex;
    Curve* firstPeakCurve;
    int scaleRangeDb;
    // The values the results on screen were analysed and shown with; the
    // choices may have moved on since.
    AnalysisValues shownValues;

  protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

  private:
    void Init();
    void CreateFileRow(wxSizer* parent);
    void CreateTransportRow(wxSizer* parent);
    void CreateGridRow(wxSizer* parent);
    void CreateToolBar(wxSizer* parent);
    void CreatePlots(wxSizer* parent);
    void SetToolImages();
    void SetUpTransportButtons();
    void SetUpGrid();
    int CaptionWidth(wxDC& dc) const;
    void SetUpFader();
    void ReadPlacement();
    bool PlacementPending() const;
    void SettlePlacement();
    void SettleGauge();
    void ReadAnalysisValues();
    void SelectAnalysisChoices();
    void ListAudioDevices();
    void SetPaneRange(MyPlotFrame* pane, int rangeDb);
    bool StreamOpen() const;
    // Results of a file that has frames to play.
    bool Playable() const;

    int Analyse(AudioParser& parser, const wxString& path, const AnalysisValues& values);
    void ForgetResults();
    void AddLevelCurves(AudioParser& parser, const wxString& prefix, int firstColour, bool markers);
    void AddLoudnessCurves(AudioParser& parser, const wxString& prefix, int colour,
                           int averageColour);
    void AddStereoCurves(AudioParser& parser, const wxString& prefix, int weightColour,
                         int correlationColour);
    Curve* AddResultCurve(MyPlotFrame* pane, AudioParser& parser, int count, float* values,
                          const wxString& name, int colour, int xStep, int lengthOverride);
    void AddResultRow(int row, const wxString& caption);
    void ShowWarning(int row, const wxString& text);
    void RetireCompareCurves();
    void ZoomAllToFit();
    void ShowPlot(MyPlotFrame* pane, bool shown);
    void SyncZoom(MyPlotFrame* source, MyPlotFrame* first, MyPlotFrame* second);
    int ChoiceValue(wxChoice* choice) const;
    float FaderGain(float db) const;
    void ShowError(const wxString& format, const wxString& path);
    wxString AskForFile(const wxString& title, const wxString& defaultPath,
                        const wxString& wildcard, long style);
    wxString AskForAudioFile(const wxString& title, const wxString& defaultPath);
    wxString AskForProjectFile(const wxString& title, long style);
    // The project file just chosen becomes the dialogs' default.
    void RememberOutput(const wxString& path);

    void OnInitDialog(wxInitDialogEvent& event);

    // Update-UI rules: each only enables or disables its control.
    void OnUpdateHostChoice(wxUpdateUIEvent& event);
    void OnUpdateDeviceChoice(wxUpdateUIEvent& event);
    void OnUpdatePlay(wxUpdateUIEvent& event);
    void OnUpdateStop(wxUpdateUIEvent& event);
    void OnUpdateBack(wxUpdateUIEvent& event);
    void OnUpdateSave(wxUpdateUIEvent& event);
    void OnUpdatePrint(wxUpdateUIEvent& event);
    void OnUpdatePreview(wxUpdateUIEvent& event);
    void OnUpdateZoomFit(wxUpdateUIEvent& event);
    void OnUpdateSyncTo1(wxUpdateUIEvent& event);
    void OnUpdateSyncTo2(wxUpdateUIEvent& event);
    void OnUpdateSyncTo3(wxUpdateUIEvent& event);
    void OnUpdateBlockChoice(wxUpdateUIEvent& event);
    void OnUpdateRmsChoice(wxUpdateUIEvent& event);
    void OnUpdateAveragingChoice(wxUpdateUIEvent& event);
    void OnUpdateCompare(wxUpdateUIEvent& event);
    void OnUpdateRefresh(wxUpdateUIEvent& event);

    // Commands and notifications.
    void OnCloseWindow(wxCloseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnHostApiChoice(wxCommandEvent& event);
    void OnDeviceChoice(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnBackToStart(wxCommandEvent& event);
    void OnLoop(wxCommandEvent& event);
    void OnVolume(wxzrbFaderEvent& event);
    void OnLoadProject(wxCommandEvent& event);
    void OnSaveProject(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnShowPlot1(wxCommandEvent& event);
    void OnShowPlot2(wxCommandEvent& event);
    void OnShowPlot3(wxCommandEvent& event);
    void OnZoomFit(wxCommandEvent& event);
    void OnSyncZoomTo1(wxCommandEvent& event);
    void OnSyncZoomTo2(wxCommandEvent& event);
    void OnSyncZoomTo3(wxCommandEvent& event);
    void OnBackground(wxCommandEvent& event);
    void OnBlockChoice(wxCommandEvent& event);
    void OnRmsChoice(wxCommandEvent& event);
    void OnAveragingChoice(wxCommandEvent& event);
    void OnScaleRange(wxCommandEvent& event);
    void OnCompare(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnPlotScrolled(wxCommandEvent& event);
    void OnAnalyseTimer(wxTimerEvent& event);
    void OnOpenProjectTimer(wxTimerEvent& event);
    void OnPlaybackPosition(wxAudioPortEvent& event);
    void OnPlaybackFinished(wxAudioPortEvent& event);
    void OnTogglePlay(wxCommandEvent& event);
    void OnUpdateCheckResult(wxNotifyEvent& event);

    bool analysing;
    // The stored placement, asked for until the window server holds the
    // shown window there; empty from then on.
    wxRect storedPlace;
    int placeAsks;
    static constexpr int kMaxPlaceAsks = 4;
    // Curves that point into compareParser's arrays, and the copies that
    // older comparison curves point into once a new comparison replaces
    // those arrays.
    std::vector<Curve*> compareCurves;
    std::vector<std::vector<float>> retiredCompareValues;

    wxDECLARE_DYNAMIC_CLASS(KivMainPage);
    wxDECLARE_EVENT_TABLE();
};
