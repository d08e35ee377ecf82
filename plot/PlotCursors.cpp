/*
 * Builds the three plot cursors from embedded images on their first request and keeps them in
 * file-level pointers. A toolkit module deletes them at shutdown.
 */
#include "PlotCursors.h"

#include <wx/image.h>
#include <wx/module.h>

#include "res/plot_crosshair.xpm"
#include "res/plot_hand.xpm"
#include "res/plot_magnifier.xpm"

namespace {

wxCursor* crosshair = nullptr;
wxCursor* magnifier = nullptr;
wxCursor* hand = nullptr;

wxCursor* MakeCursor(const char* const* xpm, int hotX, int hotY) {
    wxImage image(xpm);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
    return new wxCursor(image);
}

void MakeCursors() {
    // The crosshair pointer stands for all three, since they are made together.
    if (crosshair) {
        return;
    }
    crosshair = MakeCursor(plot_crosshair_xpm, 7, 7);
    // Integer division puts the magnifier's hot spot at 3,3 and the hand's at 8,8; the crosshair's
    // is at 7,7.
    magnifier = MakeCursor(plot_magnifier_xpm, 16 / 5, 16 / 5);
    hand = MakeCursor(plot_hand_xpm, 16 / 2, 16 / 2);
}

class PlotCursorsModule : public wxModule {
  public:
    bool OnInit() override { return true; }
    void OnExit() override {
        delete crosshair;
        delete magnifier;
        delete hand;
        // Cleared pointers let a later request build the cursors again.
        crosshair = magnifier = hand = nullptr;
    }

  private:
    wxDECLARE_DYNAMIC_CLASS(PlotCursorsModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(PlotCursorsModule, wxModule);

}  // namespace

const wxCursor& PlotCursors::Crosshair() {
    MakeCursors();
    return *crosshair;
}

const wxCursor& PlotCursors::Magnifier() {
    MakeCursors();
    return *magnifier;
}

const wxCursor& PlotCursors::Hand() {
    MakeCursors();
    return *hand;
}
