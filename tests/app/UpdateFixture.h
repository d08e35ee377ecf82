#pragma once

#include <gtest/gtest.h>
#include <wx/string.h>

#include <string>
#include <vector>

#include "FileChooser.h"
#include "TestHttpServer.h"

class KivMainPage;

// The main window with the update's settings set to a local server that
// offers version 99.0 (kName) for download, and a fresh folder, which the
// folder dialog answers with.
class UpdateFixture : public testing::Test {
  protected:
    static const char* const kName;

    void SetUp() override;
    void TearDown() override;

    static void SetUpdateSetting(const char* key, const wxString& value);
    static std::string ReadFile(const wxString& path);

    TestHttpServer server;
    wxString folder;
    // What the folder dialog was asked.
    std::vector<FileRequest> requests;
    KivMainPage* page = nullptr;
};
