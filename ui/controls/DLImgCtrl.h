// CDLImgCtrl: the picture field of the data-entry forms. It shows the
// picture kept in a byte column of the record, lets the user load another
// picture from a file, clear it, zoom it, move it inside the field, show it
// in a window of its own or full screen and save it to a file; when the
// record is saved it writes the bytes of the picture file into the column.
//
// The forms create it by class name, call LoadFromDB for every record they
// show, SetReadOnly when they lock or unlock their fields and Save2DB after
// saving the record. A change made by the user (a picture loaded from a
// file, or cleared) is posted to the parent as WM_FIELDCHANGED.
#pragma once

#include "platform/win/image/Picture.h"
#include "ui/controls/RegisterWnd.h"

#include <memory>

class CDLImgCtrl : public CRegisterWnd
{
    DECLARE_SERIAL(CDLImgCtrl)
public:
    // The commands of the context menu.
    enum : UINT
    {
        ID_LOAD_FROM_FILE = 1010,
        ID_FLOAT_VIEW = 1011,
        ID_FULL_SCREEN = 1012,
        ID_BEST_FIT = 1013,
        ID_ACTUAL_SIZE = 1014,
        ID_ZOOM_OUT = 1015,
        ID_ZOOM_IN = 1016,
        ID_CLEAR = 1017,
        ID_SAVE_TO_FILE = 1018,
        ID_CLOSE = 1019,
    };

    CDLImgCtrl();
    // Destroys and deletes the view window, if there is one.
    ~CDLImgCtrl() override;

    using CRegisterWnd::Create;
    // The forms make it a visible, bordered child that is a tab stop; a
    // window without a parent must have id 0.
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle);

    CPicture* GetPicture() { return m_pPicture.get(); }
    void SetReadOnly(BOOL bReadOnly) { m_bReadOnly = bReadOnly; }
    BOOL IsReadOnly() const { return m_bReadOnly; }

    // Shows the picture in the byte column strFieldName of the first row
    // strSQL selects, on the application's connection. FALSE, with nothing
    // changed, when either is empty; FALSE with no picture when the query
    // cannot be opened (the recordset shows why). Otherwise TRUE: no row, a
    // NULL or empty value, bytes that are no picture or a failed read show
    // no picture. Whatever was loaded from a file or cleared and not saved
    // belongs to the record shown before and is dropped.
    BOOL LoadFromDB(const CString& strSQL, const CString& strFieldName);
    // Writes the change since the last save into the column of the first
    // row strSQL selects: the bytes of the file the picture was loaded
    // from, or an empty value after Clear. TRUE at once when nothing
    // changed. FALSE after a message when the SQL text or the column is
    // empty, the query or the row cannot be opened, the file cannot be read
    // or the provider refuses the write; the change then stays to be saved.
    BOOL Save2DB(const CString& strSQL, const CString& strFieldName);
    // Asks for a picture file and shows it. FALSE on cancel, and after a
    // message when the file cannot be read or is no picture: the picture on
    // show and what is to be saved stay as they were.
    BOOL LoadFromFile();

    // What the field holds and shows.
    BOOL IsModified() const { return m_bModified; }
    const CString& GetFilePath() const { return m_strFilePath; }
    double GetZoom() const { return m_dZoom; }
    BOOL IsMoved() const { return m_bMoved; }
    // Where the picture is drawn, in client coordinates (empty without a
    // picture).
    CRect GetPictureRect() const;
    // The window FloatView or FullScreen opened; null before.
    CDLImgCtrl* GetViewWindow() const { return m_pViewWnd.get(); }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnMenuCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void ZoomOut();
    void ZoomIn();
    void BestFit();
    void Clear();
    void SaveToFile();
    // Opens the picture in a new window without parent (FloatView and
    // FullScreen), replacing the previous one.
    CDLImgCtrl* OpenViewWindow(DWORD dwStyle);
    void DestroyViewWindow();
    // The user moves the picture: from now on it stays where it is put.
    void MoveBy(int dx, int dy);
    void NotifyParent();

    std::unique_ptr<CPicture> m_pPicture;
    BOOL m_bMoved = FALSE;
    BOOL m_bModified = FALSE;
    BOOL m_bReadOnly = FALSE;
    CString m_strFilePath;
    double m_dZoom = 1.0;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    CPoint m_ptDragStart;
    std::unique_ptr<CDLImgCtrl> m_pViewWnd;
};
