#pragma once

class wxApp;

// Runs every test with the toolkit started for real on the given
// application object (owned by the toolkit from here on) and one active
// event loop; returns the test result, or 2 if the toolkit did not start.
// The caller has already handed its arguments to testing::InitGoogleTest.
int RunGuiTests(int argc, char** argv, wxApp* app);
