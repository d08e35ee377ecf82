#pragma once

#include <wx/modalhook.h>
#include <wx/string.h>

#include <deque>
#include <vector>

// What a test saw of one modal dialog.
struct CapturedDialog {
    wxString className;
    wxString caption;
    wxString message;  // empty unless the dialog is a message box
    long style = 0;    // message box style bits
};

// While one of these lives, modal dialogs are not shown: each is recorded
// and answered with the next queued answer (wxID_OK when none is queued).
// Outside its life a modal dialog is a test failure, answered wxID_CANCEL.
class ModalCapture {
  public:
    ModalCapture();
    ~ModalCapture();
    ModalCapture(const ModalCapture&) = delete;
    ModalCapture& operator=(const ModalCapture&) = delete;

    void Answer(int id) { m_answers.push_back(id); }
    const std::vector<CapturedDialog>& Dialogs() const { return m_dialogs; }
    void Clear() { m_dialogs.clear(); }

    // Called by the global hook.
    int Take(wxDialog* dialog);

    static ModalCapture* Active() { return s_active; }

  private:
    std::deque<int> m_answers;
    std::vector<CapturedDialog> m_dialogs;
    ModalCapture* m_previous;
    static ModalCapture* s_active;
};

// Installs the hook that routes every modal dialog to the active capture.
void InstallModalDialogHook();
