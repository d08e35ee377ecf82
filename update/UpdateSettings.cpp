/*
 * Fills an UpdateSettings from the given store, each member read by ReadString from the "Update"
 * section under its own key.
 */
#include "UpdateSettings.h"

#include "QuvStore.h"

const char* const UpdateSettings::section = "Update";

UpdateSettings UpdateSettings::Read(QuvStore& store) {
    UpdateSettings settings;
    store.ReadString(section, "updateCheckHost", settings.checkHost);
    store.ReadString(section, "updateFileHost", settings.fileHost);
    store.ReadString(section, "updateInfoKey", settings.infoKey);
    store.ReadString(section, "supportUrl", settings.supportUrl);
    store.ReadString(section, "homepageUrl", settings.homepageUrl);
    store.ReadString(section, "testCaFile", settings.caFile);
    return settings;
}
