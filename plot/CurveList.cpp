/*
 * Instantiates the curve list class declared in the header.
 */
#include "CurveList.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(CurveList);
