#pragma once

#include <wx/string.h>
#include <wx/utils.h>

// The environment in which a test starts the built program: this one's,
// with HOME and the desktop's data and configuration folders in home, and
// home as the working folder.
wxExecuteEnv ProgramEnvironment(const wxString& home);
