// CDBAppView: a view that fills its client area with copies of one
// background picture at the picture's own size. The main page is built on
// it.
#pragma once

#include "platform/win/docview/View.h"
#include "platform/win/image/Picture.h"

class CDBAppView : public CView
{
    DECLARE_DYNCREATE(CDBAppView)
public:
    CDBAppView();
    // Loads the background (releasing the one held); the whole view is
    // redrawn when it loaded.
    BOOL SetPicture(LPCTSTR pszPath);
    void OnDraw(CDC* pDC) override;

    CPicture m_picture;

protected:
    // Tiles the background over the client area.
    void DrawBackground(CDC* pDC);
};
