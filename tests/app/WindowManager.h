#pragma once

#include <gtest/gtest.h>

// openbox on the test program's own X server, started once for the whole
// run (also when the tests repeat): a second manager cannot take the
// screen while the first holds it.
class WindowManager : public testing::Environment {
  public:
    // Registers the manager with the test run; it starts before the first
    // test.
    static WindowManager* ForTheRun();

    void SetUp() override;
    void TearDown() override;

    // Whether openbox took the screen.
    bool Running() const { return running; }

  private:
    long pid = 0;
    bool running = false;
};
