// CDocument: the data a frame's views show. For command routing a document
// is the target after its views: a view passes what it does not handle to
// its document.
//
// A document is made by its template and reads and writes its file through
// Serialize and a CArchive. Saving writes a temporary file beside the
// target and renames it over the target only when everything was written,
// so a failed save leaves the old file whole; the failure is reported
// ("Failed to save document.") and the document stays modified. Closing a
// modified document asks "Save changes to <title>?" (Yes saves, No drops
// the changes, Cancel keeps the document open); a save that fails or is
// cancelled keeps it open too.
#pragma once

#include "platform/base/CmdTarget.h"
#include "platform/base/List.h"
#include "platform/base/String.h"
#include "platform/win/res/Accelerator.h"
#include "platform/win/wm/WinTypes.h"

#include <vector>

// The file-name field of the Open and Save As question.
#define AFX_IDC_FILE_NAME 1152

class CArchive;
class CView;
class CFrameWnd;
class CDocTemplate;
class CDocument;

// While one lives on this thread, SaveModified asks each document at most
// once: closing the main window asks the documents of its frames and then
// every document of the program, and a document the user has answered
// (saved, or its changes dropped) is not asked again. Rounds nest; the
// innermost one counts.
class CSaveModifiedRound
{
public:
    CSaveModifiedRound();
    ~CSaveModifiedRound();
    CSaveModifiedRound(const CSaveModifiedRound&) = delete;
    CSaveModifiedRound& operator=(const CSaveModifiedRound&) = delete;

    // Whether the document was answered in the current round (none: false).
    static bool IsAnswered(const CDocument* pDoc);
    // Notes the answer in the current round, if there is one.
    static void MarkAnswered(const CDocument* pDoc);

private:
    std::vector<const CDocument*> m_answered;
    CSaveModifiedRound* m_pOuter;
};

class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    // Leaves its template; the views are not destroyed, they forget the
    // document.
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Attaches a view (once) and tells it its document.
    void AddView(CView* pView);
    // Detaches a view; a document whose last view goes closes itself when
    // m_bAutoDelete is set (OnChangedViewList).
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // Calls OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    const CString& GetTitle() const { return m_strTitle; }
    // Sets the title and updates the titles of the document's frames.
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The full path; the title becomes its file name, and with bAddToMRU
    // the path goes to the recent-file list.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Empties the document and clears the modified flag.
    virtual BOOL OnNewDocument();
    // Empties the document, then reads the file through Serialize. A file
    // that cannot be opened or read shows "Failed to open document.", leaves
    // the document empty and returns FALSE.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes the document through Serialize (temporary file and rename) and
    // clears the modified flag; FALSE after reporting a failure.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys the document's frames, then deletes the document when
    // m_bAutoDelete is set.
    virtual void OnCloseDocument();
    // Removes the document's data; the base does nothing.
    virtual void DeleteContents();
    // Asks to save a modified document: TRUE to go on (saved or changes
    // dropped), FALSE to stop (cancelled or the save failed). Within a
    // CSaveModifiedRound a document already answered gives TRUE unasked.
    virtual BOOL SaveModified();
    // Whether a frame may close: when it is the document's last frame, the
    // answer of SaveModified.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // Saves under lpszPathName, or asks for a name first when it is null
    // (Save As); with bReplace the document takes the new name.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    // Save: DoSave under the document's name, or Save As without one.
    virtual BOOL DoFileSave();
    // The menu and accelerators of the document's frames; null: the frame's
    // own.
    virtual HMENU GetDefaultMenu();
    virtual HACCEL GetDefaultAccelerator();
    // After AddView or RemoveView: closes a document left without views.
    virtual void OnChangedViewList();

    BOOL m_bAutoDelete = TRUE; // deleted when its last view goes

    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

protected:
    // Serializes the document into a temporary file beside strTarget and
    // renames it over the target; FALSE, with the target untouched and no
    // message, when anything fails.
    BOOL WriteDocumentFile(const CString& strTarget);

    CPtrList m_viewList;
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;
    friend class CDocTemplate;
    friend class CSingleDocTemplate;
    friend class CMultiDocTemplate;

    DECLARE_MESSAGE_MAP()
};

// Asks for a file name through the modal-dialog point (Open when bOpen,
// else Save As, the file name edit starting with rFileName). TRUE with the
// name in rFileName when the user gave one and pressed OK.
BOOL AfxPromptFileName(CString& rFileName, BOOL bOpen, CDocTemplate* pTemplate);
