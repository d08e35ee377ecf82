#include "GaugeFeedback.h"

#include <wx/app.h>
#include <wx/gauge.h>

#include <algorithm>

#include "MessageBox.h"

void GaugeFeedback::Begin() {
    if (gauge != nullptr) {
        gauge->SetRange(kRange);
        gauge->SetValue(0);
    }
}

void GaugeFeedback::Advance() {
    // A long file takes up to twice as many steps as the range: the toolkit
    // asserts on a value past it, and a full gauge says the same.
    if (gauge != nullptr) {
        gauge->SetValue(std::min(gauge->GetValue() + 1, gauge->GetRange()));
    }
    Yield();
}

void GaugeFeedback::Finish() {
    if (gauge != nullptr) {
        gauge->SetValue(std::min(kRange, gauge->GetRange()));
    }
    Yield();
}

void GaugeFeedback::RefuseChannels() {
    refused = true;
    ShowMessageBox("File has to many channels!\nMax = 2 channels", "Load audio file",
                   wxOK | wxCENTRE);
}

void GaugeFeedback::Yield() {
    // Only if not yielding already: a handler run by the yield may itself
    // be inside one.
    if (wxTheApp != nullptr) {
        wxTheApp->Yield(true);
    }
}
