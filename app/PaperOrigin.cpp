/*
 * Uses the printer's cairo context to undo the offset its page origin has from the paper.
 */
#include "PaperOrigin.h"

#include <cairo.h>
#include <wx/dcprint.h>

void MoveOriginToPaperCorner(wxDC& dc) {
    if (!dc.IsKindOf(wxCLASSINFO(wxPrinterDC))) {
        return;
    }
    auto* cairo = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
    if (!cairo) {
        return;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0) {
        return;  // turned: its corner is not at the device's origin
    }
    double x = 0;
    double y = 0;
    // Device point (0,0) in user coordinates is where the paper's corner lies, and translating by
    // it puts the user origin there.
    cairo_device_to_user(cairo, &x, &y);
    cairo_translate(cairo, x, y);
}
