// The one point every modal dialog runs through, as message boxes have
// theirs. CDialog::DoModal makes and initialises the dialog and hands it to
// the installed runner, which runs it until it ends. The window host that
// shows real windows installs the modal-loop runner; until then, and in
// tests, the scripted runner records each dialog (template, caption, class
// and result) and lets a queued action drive the live dialog (type into it,
// click it, set control texts, end it). After the action the messages it
// left are delivered; a dialog still running then, or one met with an
// empty queue, ends with IDCANCEL (the latter marked unscripted).
#pragma once

#include "platform/base/String.h"

#include <functional>
#include <vector>

class CDialog;

class CDialogRunner
{
public:
    virtual ~CDialogRunner() = default;
    // Runs the shown dialog until it ends; returns its result.
    virtual int Run(CDialog* pDlg) = 0;
};

// Runs the dialog's own modal loop: for hosts that show real windows.
class CModalLoopDialogRunner : public CDialogRunner
{
public:
    int Run(CDialog* pDlg) override;
};

// Installs the runner and returns the previous one; null goes back to the
// scripted runner. The caller keeps ownership.
CDialogRunner* AfxSetDialogRunner(CDialogRunner* pRunner);
// The point itself (CDialog::DoModal calls it).
int AfxRunModalDialog(CDialog* pDlg);

struct CDialogRecord
{
    UINT nTemplateID = 0; // the resource number; 0 for a named or in-memory template
    CString strCaption;   // the caption once the dialog was initialised
    CString strClass;     // the runtime class name of the dialog object
    int nResult = 0;
    bool bScripted = false; // false: nothing was queued and the dialog was cancelled
};

using DialogAction = std::function<void(CDialog* pDlg)>;

// Test access to the scripted runner; creating and destroying one clears
// the queue and the record.
class CDialogScript
{
public:
    CDialogScript();
    ~CDialogScript();
    CDialogScript(const CDialogScript&) = delete;
    CDialogScript& operator=(const CDialogScript&) = delete;

    // Queues the action for the next modal dialog.
    void Push(DialogAction action);
    // Queues a click of a command (WM_COMMAND with BN_CLICKED from the
    // control of that id), as pressing the button does.
    void PushCommand(int nID);
    int GetPendingCount() const;
    std::vector<CDialogRecord> GetLog() const;
    CDialogRecord GetLast() const;
    void Clear();
};
