// The message-box point, its headless presenter and the test script.
#include "platform/base/MessageBox.h"
#include "platform/base/ModalBoxCount.h"

#include "platform/base/WinApp.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace
{

// Shared by the headless presenter and all CMessageBoxScript objects, on any thread, so the queue
// and the log are touched only with the mutex held.
struct HeadlessState
{
    mutable std::mutex mutex;
    std::deque<int> answers;
    std::vector<CMessageBoxRecord> log;
};

HeadlessState& Headless()
{
    static HeadlessState s;
    return s;
}

// Answers from the script queue, else with the default button; records
// every box.
class CHeadlessPresenter : public CMessageBoxPresenter
{
public:
    // The mutex is held from taking the answer to writing the log, so boxes shown at once from
    // several threads use one answer each and are logged in the order they took them.
    int Show(const CMessageBoxRequest& request) override
    {
        HeadlessState& s = Headless();
        std::lock_guard<std::mutex> lock(s.mutex);
        CMessageBoxRecord record;
        // Assigns only the request part; the record's own fields keep their defaults until set
        // below.
        static_cast<CMessageBoxRequest&>(record) = request;
        if (!s.answers.empty())
        {
            // A queued answer is not checked against the box's buttons: a queued IDYES is returned
            // even for an MB_OK box.
            record.nAnswer = s.answers.front();
            record.bScripted = true;
            s.answers.pop_front();
        }
        else
        {
            record.nAnswer = request.GetDefaultAnswer();
        }
        s.log.push_back(record);
        return record.nAnswer;
    }
};

CHeadlessPresenter& HeadlessPresenter()
{
    static CHeadlessPresenter p;
    return p;
}

// Null stands for the headless presenter. The pointer is not owned.
std::atomic<CMessageBoxPresenter*> g_pPresenter{nullptr};

} // namespace

// The order matters: GetDefaultAnswer picks from this list by index.
std::vector<int> CMessageBoxRequest::GetButtonAnswers() const
{
    switch (GetButtons())
    {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
        return {IDOK};
    }
}

int CMessageBoxRequest::GetDefaultAnswer() const
{
    std::vector<int> answers = GetButtonAnswers();
    // MB_YESNO | MB_DEFBUTTON2 is 0x104: masked and shifted it gives index 1, IDNO. MB_OK |
    // MB_DEFBUTTON3 gives index 2, past the single button, so IDOK.
    size_t index = (nType & MB_DEFMASK) >> 8;
    return index < answers.size() ? answers[index] : answers.front();
}

CMessageBoxPresenter* AfxSetMessageBoxPresenter(CMessageBoxPresenter* pPresenter)
{
    // A box already being shown keeps using the presenter it loaded, so the previous one must
    // outlive its open boxes.
    return g_pPresenter.exchange(pPresenter);
}

namespace
{
// One count per thread: a box open on another thread does not show up here.
thread_local int t_nOpenModalBoxes = 0;
} // namespace

int AfxGetOpenModalBoxCount()
{
    return t_nOpenModalBoxes;
}

CModalBoxScope::CModalBoxScope()
{
    ++t_nOpenModalBoxes;
}

CModalBoxScope::~CModalBoxScope()
{
    --t_nOpenModalBoxes;
}

int AfxShowMessageBox(const CMessageBoxRequest& request)
{
    // Counts the box before the presenter runs and until it returns or throws, so code that runs
    // while the box is up sees it.
    const CModalBoxScope open;
    CMessageBoxPresenter* p = g_pPresenter.load();
    if (!p) p = &HeadlessPresenter();
    if (!request.strCaption.IsEmpty()) return p->Show(request);
    CMessageBoxRequest withCaption = request;
    withCaption.strCaption = AfxGetAppName();
    return p->Show(withCaption);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    CMessageBoxRequest request;
    request.strText = lpszText;
    request.nType = nType;
    request.nIDHelp = nIDHelp;
    return AfxShowMessageBox(request);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strText;
    strText.LoadString(nIDPrompt);
    // The text overload passes the help id on as it is, so the -1 default must be replaced here.
    if (nIDHelp == static_cast<UINT>(-1)) nIDHelp = nIDPrompt;
    return AfxMessageBox(strText.GetString(), nType, nIDHelp);
}

// The state is shared, so creating or destroying a second script also empties the queue and log of
// the first.
CMessageBoxScript::CMessageBoxScript()
{
    Clear();
}

CMessageBoxScript::~CMessageBoxScript()
{
    Clear();
}

void CMessageBoxScript::PushAnswer(int nAnswer)
{
    HeadlessState& s = Headless();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.answers.push_back(nAnswer);
}

int CMessageBoxScript::GetPendingAnswerCount() const
{
    HeadlessState& s = Headless();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<int>(s.answers.size());
}

// Returns a copy made under the lock, which boxes shown later do not change.
std::vector<CMessageBoxRecord> CMessageBoxScript::GetLog() const
{
    HeadlessState& s = Headless();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.log;
}

int CMessageBoxScript::GetCount() const
{
    HeadlessState& s = Headless();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<int>(s.log.size());
}

CMessageBoxRecord CMessageBoxScript::GetLast() const
{
    HeadlessState& s = Headless();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.log.empty() ? CMessageBoxRecord() : s.log.back();
}

void CMessageBoxScript::Clear()
{
    HeadlessState& s = Headless();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.answers.clear();
    s.log.clear();
}
