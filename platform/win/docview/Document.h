// CDocument: the data a frame's views show. For command routing a document
// is the target after its views: a view passes what it does not handle to
// its document.
#pragma once

#include "platform/base/CmdTarget.h"
#include "platform/base/List.h"
#include "platform/base/String.h"
#include "platform/win/wm/WinTypes.h"

class CView;
class CFrameWnd;

class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    // The views are not destroyed; they forget the document.
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Attaches a view (once) and tells it its document.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;

    // The title frames show with theirs.
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    // The menu frames show while the document is active; null: theirs.
    virtual HMENU GetDefaultMenu() { return nullptr; }
    // Whether the frame may close: asks to save a modified document when
    // the frame is its last one.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Whether the document may be discarded; the default has nothing to save.
    virtual BOOL SaveModified() { return TRUE; }

protected:
    CPtrList m_viewList;
    CString m_strTitle;
};
