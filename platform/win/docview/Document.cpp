// CDocument: views, titles and names, new, open and save, and closing with
// the save-changes question.
#include "platform/win/docview/Document.h"

#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Path.h"
#include "platform/base/WinApp.h"
#include "platform/win/docview/DocTemplate.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "resources/framework/AfxRes.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace
{

// Keeps a document's view list in step with each view's back pointer, and moves the document's
// data between memory and disk through Serialize. Both save commands lead through DoSave to
// OnSaveDocument and WriteDocumentFile, and the path changes only after the write succeeded.
// Frames are not stored but worked out from the views when titles change or the document closes.
// Order matters in closing, since losing the last view can itself close and delete the document.
std::atomic<unsigned> g_nTempCounter{0};

void ReportFailure(LPCTSTR pszText)
{
    AfxMessageBox(AfxTranslateFrameworkText(pszText), MB_ICONEXCLAMATION);
}

// The distinct frames of the document's views, in view order.
std::vector<CFrameWnd*> DocumentFrames(const CDocument& doc)
{
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = doc.GetFirstViewPosition(); pos;)
    {
        CView* pView = doc.GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        // Two views in one frame give one entry; a view without a parent frame is skipped.
        if (pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    return frames;
}

} // namespace

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    // Clears the back pointers directly: RemoveView would call OnChangedViewList and could start
    // closing a document already being destroyed.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::AddView(CView* pView)
{
    if (!pView || m_viewList.Find(pView)) return;
    // Leaving the old document comes first. If this was its last view and it deletes itself
    // automatically, that document is gone after this call.
    if (pView->m_pDocument && pView->m_pDocument != this) pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    if (POSITION pos = m_viewList.Find(pView))
    {
        m_viewList.RemoveAt(pos);
        pView->m_pDocument = nullptr;
        // Comes last because it may delete this document; no member may be touched afterwards,
        // here or in a caller.
        OnChangedViewList();
    }
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (POSITION pos = GetFirstViewPosition(); pos;)
    {
        // GetNextView moves pos on before OnUpdate runs. A null pSender leaves no view out.
        CView* pView = GetNextView(pos);
        if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (CFrameWnd* pFrame : DocumentFrames(*this))
        pFrame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    CString strPath = lpszPathName ? lpszPathName : "";
    if (!strPath.IsEmpty())
    {
        // Resolves against the current directory without needing the file to exist: in /home/u,
        // "docs/../a.txt" becomes "/home/u/a.txt" with the title "a.txt". On an error the path
        // stays as given.
        std::error_code ec;
        const auto full = std::filesystem::absolute(strPath.str(), ec);
        if (!ec) strPath = full.lexically_normal().string();
    }
    m_strPathName = strPath;
    SetTitle(PathFileName(strPath));
    if (bAddToMRU && !strPath.IsEmpty())
        if (CWinApp* pApp = AfxGetApp()) pApp->AddToRecentFileList(strPath);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    // Cleared after DeleteContents, so an override that marks the document modified does not leave
    // a new document dirty.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    if (!lpszPathName || !file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite))
    {
        ReportFailure("Failed to open document.");
        return FALSE;
    }
    // Reached only with the file open, so a failed open returns with the old contents and flag
    // still in place.
    DeleteContents();
    SetModifiedFlag(TRUE); // half-read contents are not the file's
    try
    {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        file.Close();
    }
    catch (const CException&)
    {
        file.Abort();
        DeleteContents(); // stays modified: the file's contents are not there
        ReportFailure("Failed to open document.");
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::WriteDocumentFile(const CString& strTarget)
{
    // The temporary file lies in the target's folder, so the rename stays
    // on one file system and replaces the target in one step; a failed
    // write never leaves a broken target behind.
    CString strTemp;
    // A bare "a.txt" saved by process 812 as its first save goes to "./.a.txt.812.0.tmp". The
    // process id and the counter keep the names of simultaneous saves apart.
    strTemp.Format("%s/.%s.%d.%u.tmp",
                   PathDirectory(strTarget).IsEmpty() ? "." : PathDirectory(strTarget).GetString(),
                   PathFileName(strTarget).GetString(), static_cast<int>(::getpid()),
                   g_nTempCounter.fetch_add(1));
    CFile file;
    if (!file.Open(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    try
    {
        // With bNoFlushOnDelete the destructor writes nothing while an exception unwinds, so the
        // explicit Close below is what delivers the last buffered bytes.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        // The archive has emptied its buffer into the file by now; flushing and closing before the
        // rename means a late write error still reaches the catch while the target is old.
        file.Flush();
        file.Close();
        CFile::Rename(strTemp, strTarget);
    }
    catch (const CException&)
    {
        file.Abort();
        ::unlink(strTemp.GetString());
        return FALSE;
    }
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName || !WriteDocumentFile(lpszPathName))
    {
        ReportFailure("Failed to save document.");
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames destroys the views, which would close the
    // document again as the last one goes.
    const BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // The loop runs over a returned copy, so views leaving the list as their frames are destroyed
    // do not disturb it.
    for (CFrameWnd* pFrame : DocumentFrames(*this))
    {
        PreCloseFrame(pFrame);
        pFrame->DestroyWindow();
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    // Callers must not use the document after this call unless they know m_bAutoDelete is off;
    // then the object lives on without its frames.
    if (m_bAutoDelete) delete this;
}

void CDocument::DeleteContents() {}

namespace
{
// Head of this thread's chain of rounds, linked through m_pOuter; null when no round is running.
thread_local CSaveModifiedRound* t_pRound = nullptr;
} // namespace

CSaveModifiedRound::CSaveModifiedRound() : m_pOuter(t_pRound)
{
    t_pRound = this;
}

CSaveModifiedRound::~CSaveModifiedRound()
{
    // Restoring the outer round is right only if rounds end in reverse order of their start, as
    // local objects do.
    t_pRound = m_pOuter;
}

bool CSaveModifiedRound::IsAnswered(const CDocument* pDoc)
{
    // Searches the innermost round alone, so an answer noted in an outer round does not count
    // here. Pointers are compared, never followed.
    return t_pRound && std::find(t_pRound->m_answered.begin(), t_pRound->m_answered.end(), pDoc) !=
                           t_pRound->m_answered.end();
}

void CSaveModifiedRound::MarkAnswered(const CDocument* pDoc)
{
    if (t_pRound && !IsAnswered(pDoc)) t_pRound->m_answered.push_back(pDoc);
}

BOOL CDocument::SaveModified()
{
    if (!IsModified() || CSaveModifiedRound::IsAnswered(this)) return TRUE;
    CString strName = m_strPathName.IsEmpty() ? m_strTitle : PathFileName(m_strPathName);
    if (strName.IsEmpty()) strName = AfxTranslateFrameworkText("Untitled");
    CString strPrompt = AfxTranslateFrameworkText("Save changes to %1?");
    strPrompt.Replace("%1", strName.GetString());
    switch (AfxMessageBox(strPrompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION))
    {
    case IDCANCEL:
        // Returns before MarkAnswered, as a failed save does, so the document can be asked about
        // again in the same round.
        return FALSE;
    case IDYES:
        if (!DoFileSave()) return FALSE;
        break;
    // No leaves the modified flag set; within a round, only the mark below prevents a second
    // question.
    default:
        break;
    }
    CSaveModifiedRound::MarkAnswered(this);
    return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    for (CFrameWnd* pOther : DocumentFrames(*this))
        if (pOther != pFrame) return TRUE;
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString strName = lpszPathName ? lpszPathName : "";
    if (strName.IsEmpty())
    {
        strName = m_strPathName;
        if (strName.IsEmpty()) strName = m_strTitle;
        // strName goes in as the proposal, the current path or else the title, and comes back as
        // the user's choice.
        if (!AfxPromptFileName(strName, FALSE, m_pDocTemplate)) return FALSE;
    }
    if (!OnSaveDocument(strName)) return FALSE;
    // Without bReplace the old path and title stay, though the base OnSaveDocument has already
    // cleared the modified flag.
    if (bReplace) SetPathName(strName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    return m_strPathName.IsEmpty() ? DoSave(nullptr) : DoSave(m_strPathName);
}

HMENU CDocument::GetDefaultMenu()
{
    return nullptr;
}

HACCEL CDocument::GetDefaultAccelerator()
{
    return nullptr;
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}
