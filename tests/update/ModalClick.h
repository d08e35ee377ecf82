#pragma once

#include <functional>

class wxWindow;

// Runs action, which shows a modal dialog for real (the capture lets it
// through); once the window that target finds is on screen, clicks it with
// real pointer input. A modal dialog still open after 10 s is ended with
// wxID_ABORT, so a missed click fails instead of hanging.
void RunAndClick(const std::function<void()>& action, const std::function<wxWindow*()>& target);

// The first top-level window with that title that is not being deleted.
wxWindow* FindTopLevelWindow(const char* title);

template <class T>
T* FindTopLevel(const char* title) {
    return dynamic_cast<T*>(FindTopLevelWindow(title));
}
