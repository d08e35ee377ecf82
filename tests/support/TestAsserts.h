#pragma once

// Turns every toolkit assertion into a test failure, so an assertion can
// neither pop a dialog nor pass silently.
void InstallAssertFailureHandler();
