// The program's entry: the toolkit creates the application object.
#include "KivApp.h"

wxIMPLEMENT_APP(KivApp);
