// The modal-dialog point: the scripted runner, the modal-loop runner and
// the record of scripted dialogs.
#include "platform/win/dlg/DialogRun.h"

#include "platform/base/MessageBox.h"

#include "platform/win/dlg/Dialog.h"
#include "platform/win/framework/AppLoop.h"

#include <deque>

namespace
{

// Runs modal dialogs through a replaceable runner or, when none is installed, through a scripted
// one that drives each dialog from a queue of actions. CDialogScript fills the queue and reads the
// log, while the scripted runner takes at most one action per dialog and adds one record. Both
// work on the one state behind Script(), so all CDialogScript objects share it, and making or
// destroying one empties it for the others.
struct ScriptState
{
    std::deque<DialogAction> queue;
    std::vector<CDialogRecord> log;
};

ScriptState& Script()
{
    static ScriptState state;
    return state;
}

// Null selects the scripted runner. The pointer is not owned, so an installed runner must outlive
// its installation.
CDialogRunner* g_pRunner = nullptr;

// Delivers what is queued while the dialog runs.
void PumpWhileRunning(CDialog* pDlg)
{
    MSG msg;
    // The peek does not wait, so the loop ends once the queue is empty instead of blocking the
    // script.
    while (pDlg->IsModalRunning() && ::IsWindow(pDlg->GetSafeHwnd()) &&
           ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        // The quit message is posted again for the outer loop; without the break this loop would
        // meet it again.
        if (!AfxPumpMessage())
        {
            ::PostQuitMessage(static_cast<int>(AfxGetCurrentMessage()->wParam));
            break;
        }
    }
}

class CScriptedDialogRunner : public CDialogRunner
{
public:
    int Run(CDialog* pDlg) override
    {
        CDialogRecord record;
        record.nTemplateID = pDlg->GetTemplateID();
        pDlg->GetWindowText(record.strCaption);
        record.strClass = pDlg->GetRuntimeClass()->m_lpszClassName;
        ScriptState& s = Script();
        // Logged before the action runs, so dialogs opened by the action follow this one. An index
        // is kept because their push_back may move the records.
        const size_t index = s.log.size();
        s.log.push_back(record);
        if (!s.queue.empty())
        {
            // Taken off the queue before the call, so a dialog opened inside the action gets the
            // next entry.
            DialogAction action = std::move(s.queue.front());
            s.queue.pop_front();
            s.log[index].bScripted = true;
            action(pDlg);
            PumpWhileRunning(pDlg);
        }
        if (pDlg->IsModalRunning() && ::IsWindow(pDlg->GetSafeHwnd())) pDlg->EndDialog(IDCANCEL);
        const int result = pDlg->GetModalResult();
        // The action may have cleared the log, hence the second check of the index.
        if (index < s.log.size()) s.log[index].nResult = result;
        return result;
    }
};

CScriptedDialogRunner g_scripted;

} // namespace

int CModalLoopDialogRunner::Run(CDialog* pDlg)
{
    return pDlg->RunModalLoop(MLF_SHOWONIDLE);
}

CDialogRunner* AfxSetDialogRunner(CDialogRunner* pRunner)
{
    CDialogRunner* pOld = g_pRunner;
    g_pRunner = pRunner;
    return pOld;
}

int AfxRunModalDialog(CDialog* pDlg)
{
    CDialogRunner* pRunner = g_pRunner ? g_pRunner : &g_scripted;
    return pRunner->Run(pDlg);
}

CDialogScript::CDialogScript()
{
    Clear();
}

CDialogScript::~CDialogScript()
{
    Clear();
}

void CDialogScript::Push(DialogAction action)
{
    Script().queue.push_back(std::move(action));
}

void CDialogScript::PushCommand(int nID)
{
    Push(
        [nID](CDialog* pDlg)
        {
            // Looked up when the action runs, since the dialog need not exist when it is queued.
            HWND hCtl = ::GetDlgItem(pDlg->GetSafeHwnd(), nID);
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), reinterpret_cast<LPARAM>(hCtl));
        });
}

int CDialogScript::GetPendingCount() const
{
    return static_cast<int>(Script().queue.size());
}

std::vector<CDialogRecord> CDialogScript::GetLog() const
{
    return Script().log;
}

CDialogRecord CDialogScript::GetLast() const
{
    return Script().log.empty() ? CDialogRecord{} : Script().log.back();
}

void CDialogScript::Clear()
{
    Script().queue.clear();
    Script().log.clear();
}
