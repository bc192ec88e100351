// CDocument: the data a frame's views show. For command routing a document
// is the target after its views: a view passes what it does not handle to
// its document.
#pragma once

#include "platform/base/CmdTarget.h"
#include "platform/base/List.h"

class CView;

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

protected:
    CPtrList m_viewList;
};
