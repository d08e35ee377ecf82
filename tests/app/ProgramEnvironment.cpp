/*
 * Copies this process's environment, then points HOME, both XDG folders and the working folder at
 * home.
 */
#include "ProgramEnvironment.h"

wxExecuteEnv ProgramEnvironment(const wxString& home) {
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["HOME"] = home;
    env.env["XDG_DATA_HOME"] = home + "/.local/share";
    env.env["XDG_CONFIG_HOME"] = home + "/.config";
    env.cwd = home;
    return env;
}
