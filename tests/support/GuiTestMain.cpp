// Entry of the tests that need a display: starts the toolkit for real
// (under Xvfb in ./test.sh) with one active event loop for all tests.
#include <gtest/gtest.h>
#include <wx/app.h>

#include "GuiTestEntry.h"

namespace {

class TestApp : public wxApp {
  public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RunGuiTests(argc, argv, new TestApp);
}
