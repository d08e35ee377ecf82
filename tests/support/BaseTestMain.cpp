// Entry of the tests that need no display: the base library only.
#include <gtest/gtest.h>
#include <wx/init.h>

#include "TestAsserts.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk()) {
        return 2;
    }
    InstallAssertFailureHandler();
    return RUN_ALL_TESTS();
}
