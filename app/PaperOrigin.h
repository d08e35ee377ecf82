#pragma once

class wxDC;

// GTK's printing puts the origin of a landscape page at its printable area
// rotated, while the toolkit takes it back by the margins unrotated: pages
// come out shifted by the difference of two margins (about 8 mm on A4).
// Moves the origin of a printer's device back onto the paper's corner; other
// devices, and printers whose page is turned on the paper, stay as they are.
void MoveOriginToPaperCorner(wxDC& dc);
