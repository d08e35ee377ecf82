/*
 * Keeps a stack of captures through s_active and each capture's m_previous, and one registered
 * modal hook hands each dialog to the top capture. Take records the dialog and pops the next
 * queued answer. Captures must be destroyed in reverse order of creation, as scoped objects are,
 * for the stack to hold.
 */
#include "ModalCapture.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

ModalCapture* ModalCapture::s_active = nullptr;

ModalCapture::ModalCapture() : m_previous(s_active) {
    s_active = this;
}

ModalCapture::~ModalCapture() {
    s_active = m_previous;
}

int ModalCapture::Take(wxDialog* dialog) {
    CapturedDialog seen;
    seen.className = dialog->GetClassInfo()->GetClassName();
    seen.caption = dialog->GetTitle();
    // Message and style are read only through the message box base; for other dialogs they stay
    // empty and 0.
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        seen.message = box->GetMessage();
        seen.style = box->GetMessageDialogStyle();
        // The box's own title is used when the dialog's title is empty.
        if (seen.caption.empty()) {
            seen.caption = box->GetTitle();
        }
    }
    m_dialogs.push_back(seen);
    if (m_answers.empty()) {
        return wxID_OK;
    }
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

namespace {

class RoutingHook : public wxModalDialogHook {
  protected:
    int Enter(wxDialog* dialog) override {
        if (ModalCapture* capture = ModalCapture::Active()) {
            return capture->Take(dialog);
        }
        // Outside any capture the dialog fails the test and is answered with cancel, so it does
        // not wait for a user.
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle().utf8_str().data()
                      << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

RoutingHook g_hook;

}  // namespace

void InstallModalDialogHook() {
    g_hook.Register();
}
