#pragma once

#include <wx/list.h>

#include "Curve.h"

// Does not own its curves; the pane deletes them when it clears the list.
WX_DECLARE_LIST(Curve, CurveList);
