// Document templates: the document string, making documents and frames,
// and opening files in one frame (SDI) or a frame each (MDI).
#include "platform/win/docview/DocTemplate.h"

#include "platform/base/MessageBox.h"
#include "platform/base/Path.h"
#include "platform/base/WinApp.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/DocManager.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/res/Accelerator.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/Resource.h"

#include <filesystem>

namespace
{

// Turns a path, or null for an empty document, into a document shown in a frame. Both template
// kinds follow the same order: create the document, build its frame and view, fill the document,
// then run the frame's initial update. The single kind keeps one document and reuses it with its
// frame, while the multiple kind makes a new pair for each call. AddDocument and RemoveDocument
// keep two links in step, the document's pointer to its template and the template's own record,
// and derived versions must call the base for the first.
CFrameWnd* FirstFrameOf(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos ? pDoc->GetNextView(pos)->GetParentFrame() : nullptr;
}

// Different spellings of a path count as the same file when the file system says so, for example a
// relative and a full path. The error_code overload reports failure without throwing; a missing
// file then falls back to comparing the text exactly. Empty paths match nothing, so an untitled
// document is not taken for an open file.
bool SameFile(const CString& a, const CString& b)
{
    if (a.IsEmpty() || b.IsEmpty()) return false;
    std::error_code ec;
    if (std::filesystem::equivalent(a.str(), b.str(), ec)) return true;
    return a == b;
}

} // namespace

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass)
{
    AfxInstallDocManagerHost(); // links the document host in with the first template class
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    m_strDocStrings.Empty();
    m_strDocStrings.LoadString(m_nIDResource);
}

// Picks one field out of the newline-separated string. For "Main\nText\nText files" and index 1,
// the loop finds the newline at 4 and sets nStart to 5; the next newline is at 9, so Mid(5, 4)
// gives "Text". The last field runs to the end. A missing field and an empty one both give FALSE
// with rString empty.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    int nStart = 0;
    for (int i = 0; i < index; ++i)
    {
        const int nNext = m_strDocStrings.Find('\n', nStart);
        if (nNext < 0) return FALSE;
        nStart = nNext + 1;
    }
    const int nEnd = m_strDocStrings.Find('\n', nStart);
    rString = nEnd < 0 ? m_strDocStrings.Mid(nStart) : m_strDocStrings.Mid(nStart, nEnd - nStart);
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = nullptr;
}

// Makes the document from its runtime class and records it at once through AddDocument, so it is
// already listed while its frame is being built. Null when there is no class or the object is not
// a CDocument.
CDocument* CDocTemplate::CreateNewDocument()
{
    auto* pDoc = m_pDocClass ? DYNAMIC_DOWNCAST(CDocument, m_pDocClass->CreateObject()) : nullptr;
    if (pDoc) AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // Lives on the stack, so whatever LoadFrame creates must read it during that call and not keep
    // a pointer to it.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    auto* pFrame =
        m_pFrameClass ? DYNAMIC_DOWNCAST(CFrameWnd, m_pFrameClass->CreateObject()) : nullptr;
    if (!pFrame) return nullptr;
    // A frame that fails to load was deleted with its window.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Looks for an open document before comparing extensions, since that answer ends the manager's
// search. Extensions are compared without regard to case. A file that fits nothing still gets
// yesAttemptForeign, so this version turns no path away.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    const CString strPath = lpszPathName ? lpszPathName : "";
    for (POSITION pos = GetFirstDocPosition(); pos;)
    {
        CDocument* pDoc = GetNextDoc(pos);
        if (SameFile(pDoc->GetPathName(), strPath))
        {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString strExt;
    if (GetDocString(strExt, filterExt) && PathExtension(strPath).CompareNoCase(strExt) == 0)
        return yesAttemptNative;
    return yesAttemptForeign;
}

BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Starts again from the first document on each pass, because closing may delete the document
    // and change the list, which would leave a saved position stale.
    while (POSITION pos = GetFirstDocPosition())
    {
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->OnCloseDocument();
        // A document that does not delete itself still leaves the template.
        pos = GetFirstDocPosition();
        // pDoc may be deleted by now, so it is only compared as an address; RemoveDocument gets it
        // only if the template still lists it. Without this step a document that stays listed
        // would keep the loop running forever.
        if (pos && GetNextDoc(pos) == pDoc) RemoveDocument(pDoc);
    }
}

// Opening: the steps both kinds share once the document and frame exist.
namespace
{

void ReportCreateFailure()
{
    AfxMessageBox(AfxTranslateFrameworkText("Failed to create empty document."),
                  MB_ICONEXCLAMATION);
}

// A frame for a new document. A frame that fails must not take the
// document with its view; the failure is reported and the document deleted.
CFrameWnd* NewFrameFor(CDocTemplate& tmpl, CDocument* pDoc)
{
    // The flag is saved and put back instead of being set to TRUE, so a document that was not to
    // delete itself keeps that choice.
    const BOOL bAutoDelete = pDoc->m_bAutoDelete;
    pDoc->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = tmpl.CreateNewFrame(pDoc, nullptr);
    pDoc->m_bAutoDelete = bAutoDelete;
    if (!pFrame)
    {
        ReportCreateFailure();
        delete pDoc;
    }
    return pFrame;
}

// The default title is set before OnNewDocument, which can therefore still change it. The path is
// set only after a successful read, so a failed open does not put the new name on the document.
BOOL FillDocument(CDocTemplate& tmpl, CDocument* pDoc, LPCTSTR lpszPathName)
{
    if (!lpszPathName)
    {
        tmpl.SetDefaultTitle(pDoc);
        return pDoc->OnNewDocument();
    }
    if (!pDoc->OnOpenDocument(lpszPathName)) return FALSE;
    pDoc->SetPathName(lpszPathName);
    return TRUE;
}

} // namespace

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The document can outlive its template; clearing the link keeps it from calling a deleted
    // object.
    if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // Removing some other document leaves the recorded one in place.
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // The value 1 is only a non-null mark for "one document to come". It points at nothing and
    // must not be followed; GetNextDoc just tests it and sets it to null, which ends the caller's
    // loop after one step.
    return m_pOnlyDoc ? reinterpret_cast<POSITION>(1) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    CDocument* pDoc = rPos ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return pDoc;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDoc = m_pOnlyDoc;
    CFrameWnd* pFrame = nullptr;
    const BOOL bCreated = pDoc == nullptr;
    if (pDoc)
    {
        // The user is asked before anything changes, so a refusal leaves document and frame as
        // they were.
        if (!pDoc->SaveModified()) return nullptr;
        pFrame = FirstFrameOf(pDoc);
    }
    else
    {
        pDoc = CreateNewDocument();
        if (!pDoc)
        {
            ReportCreateFailure();
            return nullptr;
        }
    }
    // Also reached by an existing document that has no view to supply a frame, which then gets a
    // new one.
    if (!pFrame)
    {
        pFrame = NewFrameFor(*this, pDoc);
        if (!pFrame) return nullptr;
    }

    // Clearing the flag before the read makes it a signal afterwards: still clear means the old
    // contents were untouched, set means the read had begun to replace them. If a modified
    // document meets a file that cannot be opened, the flag is still FALSE below and goes back to
    // TRUE. This relies on OnOpenDocument setting the flag once it empties the document.
    const BOOL bWasModified = pDoc->IsModified();
    if (lpszPathName) pDoc->SetModifiedFlag(FALSE);
    if (!FillDocument(*this, pDoc, lpszPathName))
    {
        if (bCreated)
        {
            pFrame->DestroyWindow(); // the document goes with its last view
            return nullptr;
        }
        if (!pDoc->IsModified())
        {
            pDoc->SetModifiedFlag(bWasModified); // the file was never read: nothing changed
        }
        else
        {
            // The old contents were emptied by the failed read: start afresh.
            SetDefaultTitle(pDoc);
            // Gives the reused document valid empty contents; the function still answers null
            // because the requested file did not open.
            pDoc->OnNewDocument();
        }
        return nullptr;
    }

    // The first frame becomes the main window only if none is set, and before the initial update,
    // so code run by that update can already find it. The FileNew shell command also judges its
    // success by this pointer.
    if (CWinApp* pApp = AfxGetApp(); bCreated && pApp && !pApp->m_pMainWnd)
        pApp->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString strTitle;
    if (!GetDocString(strTitle, docName)) strTitle = AfxTranslateFrameworkText("Untitled");
    pDocument->SetTitle(strTitle);
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                     const CRuntimeClass* pFrameClass,
                                     const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
    // Menu and accelerators are loaded once per template. Each is optional: when no module holds
    // the resource, that handle is left alone.
    LPCTSTR lpszName = MAKEINTRESOURCE(nIDResource);
    if (HINSTANCE hInst = AfxFindResourceHandle(lpszName, RT_MENU))
        m_hMenuShared = ::LoadMenu(hInst, lpszName);
    if (HINSTANCE hInst = AfxFindResourceHandle(lpszName, RT_ACCELERATOR))
        m_hAccelTable = ::LoadAccelerators(hInst, lpszName);
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Open documents are not deleted here, only cut loose from the template.
    for (POSITION pos = m_docList.GetHeadPosition(); pos;)
        static_cast<CDocument*>(m_docList.GetNext(pos))->m_pDocTemplate = nullptr;
    // A loaded menu not attached to a window must be destroyed by the program, while Windows
    // itself frees accelerator tables loaded from resources.
    if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    // rPos must not be null here, unlike in the single-document version, which answers null for
    // it.
    return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    // Each document is listed once. RemoveDocument takes out one entry, so a duplicate would stay
    // behind as a pointer to a document that may be gone.
    if (!m_docList.Find(pDoc)) m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

// Makes a new document on every call and does not check whether the path is already open;
// CDocManager::OpenDocumentFile does that before it gets here.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDoc = CreateNewDocument();
    if (!pDoc)
    {
        ReportCreateFailure();
        return nullptr;
    }
    CFrameWnd* pFrame = NewFrameFor(*this, pDoc);
    // NewFrameFor has already reported the failure and deleted the document, so pDoc must not be
    // touched.
    if (!pFrame) return nullptr;
    if (!FillDocument(*this, pDoc, lpszPathName))
    {
        pFrame->DestroyWindow();
        return nullptr;
    }
    // Counted only after success, so a failed new document does not use up a number. With the
    // count at 2 the title ends in 3; if that document fails, the next one is offered 3 again.
    if (!lpszPathName) ++m_nUntitledCount;
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString strTitle;
    // The number is added only to a name from the document string; the fallback title stays the
    // same for every document.
    if (GetDocString(strTitle, docName))
        strTitle.AppendFormat("%u", m_nUntitledCount + 1);
    else
        strTitle = AfxTranslateFrameworkText("Untitled");
    pDocument->SetTitle(strTitle);
}
