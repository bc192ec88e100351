// The About box and the product-info window: a movie of the current
// language's folder played by our animation player, or the still picture
// UI/Splash.gif when the movie cannot be played. Both close on a key or a
// mouse click (product info: its first left click turns to the second
// movie, UI/mune.swf, and a click on that one closes it).
#pragma once

#include "platform/win/dlg/Dialog.h"
#include "platform/win/image/Picture.h"

class CShockwaveFlash;

// Stops the movie when there is one, then ends the dialog as cancelled.
void CloseFlashDialog(CDialog* pDlg, CShockwaveFlash* pFlash);

class CAboutDlg : public CDialog
{
public:
    CAboutDlg();
    ~CAboutDlg() override;

    CPicture m_picture;
    CString m_strMovie;                  // relative to the language folder
    CShockwaveFlash* m_pFlash = nullptr; // owned; null until made

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class CProductInfoDlg : public CDialog
{
public:
    CProductInfoDlg();
    ~CProductInfoDlg() override;

    // The full path of the movie to play; set before DoModal.
    void SetMovie(const CString& strPath) { m_strMovie = strPath; }

    CPicture m_picture;
    CString m_strMovie;
    CShockwaveFlash* m_pFlash = nullptr; // owned; null until made

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
