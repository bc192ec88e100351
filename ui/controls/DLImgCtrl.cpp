// CDLImgCtrl: painting, moving and zooming the picture, its context menu,
// the view windows, and the picture's bytes in the record.
#include "ui/controls/DLImgCtrl.h"

#include "common/Blob.h"
#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADORecordset.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/Archive.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/res/Menu.h"
#include "ui/controls/FieldLook.h"
#include "ui/graphics/MemoryDC.h"

#include <algorithm>
#include <vector>

namespace
{

// The object holds a picture with its encoded bytes, plus a zoom factor and an offset;
// GetPictureRect turns these into the drawing rectangle at each paint. Menu commands, keys and
// drags change that state and invalidate the window. A user's load or clear leaves a modified flag
// and a file path, and Save2DB chooses from these two between writing the file, writing an empty
// value and doing nothing. LoadFromDB resets both for the next record. A view window is a second
// control of this class, without parent and owned by the first.
constexpr const char* kOpenFilter =
    "All support files(*.jpg,*.gif,*.bmp,*.ico,*.dib,*.emf,*.wmf)|"
    "*.jpg;*.gif;*.bmp;*.ico;*.dib;*.emf;*.wmf|jpg Files(*.jpg)|*.jpg|gif Files(*.gif)|*.gif|"
    "bmp Files(*.bmp)|*.bmp|ico Files(*.ico)|*.ico|All files(*.*)|*.*||";
constexpr const char* kSaveFilter =
    "jpg Files(*.jpg)|*.jpg|gif Files(*.gif)|*.gif|bmp Files(*.bmp)|*.bmp||";

// The zoom steps are single-precision factors, rounded to one decimal.
constexpr float kZoomOutFactor = 0.7f;
constexpr float kZoomInFactor = 1.3f;
// ZoomOut and ZoomIn keep to these limits; BestFit can set a factor outside them.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 50;
constexpr int kArrowStep = 10; // pixels an arrow key moves the picture

// Rounds a positive factor to the nearest tenth: 1.69 gives 16.9 + 0.5 = 17.4, cut to 17, so 1.7.
double RoundZoom(double dZoom)
{
    return static_cast<int>(dZoom * 10 + 0.5) * 0.1;
}

void ShowLoadFailure(const CString& strReason)
{
    AfxMessageBox(TranslateText("Can not load the picture.") + "\n\n" + strReason,
                  MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

IMPLEMENT_SERIAL(CDLImgCtrl, CRegisterWnd, 1)

BEGIN_MESSAGE_MAP(CDLImgCtrl, CRegisterWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_CONTEXTMENU()
ON_WM_KEYDOWN()
ON_COMMAND_RANGE(CDLImgCtrl::ID_LOAD_FROM_FILE, CDLImgCtrl::ID_CLOSE, OnMenuCommand)
END_MESSAGE_MAP()

CDLImgCtrl::CDLImgCtrl() : m_pPicture(std::make_unique<CPicture>()) {}

CDLImgCtrl::~CDLImgCtrl()
{
    DestroyViewWindow();
}

BOOL CDLImgCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    return CRegisterWnd::Create(dwStyle, rect, pParentWnd, nID);
}

// Until the first move the picture is centred, so its place follows each resize and zoom;
// afterwards the stored offset is its top left corner and zooming grows it to the right and down.
// For a 400 x 300 client and a 200 x 100 picture at zoom 1.5, the centred result is 300 x 150 at
// (50, 75).
CRect CDLImgCtrl::GetPictureRect() const
{
    if (!m_pPicture->IsLoaded()) return CRect();
    const int cx = static_cast<int>(m_pPicture->m_Width * m_dZoom);
    const int cy = static_cast<int>(m_pPicture->m_Height * m_dZoom);
    int x = m_nOffsetX;
    int y = m_nOffsetY;
    // Without a window there is no client area to centre in, so the stored offset is used.
    if (!m_bMoved && m_hWnd)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        x = (rcClient.Width() - cx) / 2;
        y = (rcClient.Height() - cy) / 2;
    }
    return CRect(x, y, x + cx, y + cy);
}

void CDLImgCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemoryDC dc(paint.GetSafeHdc(), paint.m_ps.rcPaint);
    dc.FillSolidRect(&rcClient, RGB(255, 255, 255));
    // If UpdateSizeForDC fails, a loaded picture is treated like none and the cross is drawn.
    if (m_pPicture->IsLoaded() && m_pPicture->UpdateSizeForDC(&dc))
    {
        m_pPicture->Draw(&dc, GetPictureRect());
        CString strZoom;
        // The percentage is cut, not rounded: a BestFit zoom of 0.456 shows as 45%.
        strZoom.Format("%d%s", static_cast<int>(m_dZoom * 100), "%");
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(0, 0, strZoom);
        return;
    }
    // No picture: the field is crossed out.
    dc.MoveTo(0, 0);
    dc.LineTo(rcClient.Width(), rcClient.Height());
    dc.MoveTo(rcClient.Width(), 0);
    dc.LineTo(0, rcClient.Height());
}

void CDLImgCtrl::OnLButtonDown(UINT, CPoint point)
{
    m_ptDragStart = point;
    // The capture brings the button release here even outside the window, and OnLButtonUp takes it
    // as the sign that the press began here.
    SetCapture();
}

void CDLImgCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Only a press in this window starts a drag.
    if (GetCapture() != this)
    {
        CRegisterWnd::OnLButtonUp(nFlags, point);
        return;
    }
    ReleaseCapture();
    // The picture moves once, on release, by the whole distance. A plain click must not reach
    // MoveBy, which would set m_bMoved and end the centring.
    if (point != m_ptDragStart) MoveBy(point.x - m_ptDragStart.x, point.y - m_ptDragStart.y);
}

// The second press of a double click takes no capture, so the release after it moves nothing.
void CDLImgCtrl::OnLButtonDblClk(UINT, CPoint) {}

void CDLImgCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar)
    {
    case VK_LEFT:
        MoveBy(-kArrowStep, 0);
        return;
    case VK_UP:
        MoveBy(0, -kArrowStep);
        return;
    case VK_RIGHT:
        MoveBy(kArrowStep, 0);
        return;
    case VK_DOWN:
        MoveBy(0, kArrowStep);
        return;
    default:
        CRegisterWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CDLImgCtrl::MoveBy(int dx, int dy)
{
    // The first move starts from where the picture is drawn centred.
    const CRect rcPicture = GetPictureRect();
    if (!m_bMoved && !rcPicture.IsRectNull())
    {
        m_nOffsetX = rcPicture.left;
        m_nOffsetY = rcPicture.top;
    }
    // This is set even without a picture, and loading does not reset it: a picture loaded later is
    // drawn at the stored offset, not centred.
    m_bMoved = TRUE;
    m_nOffsetX += dx;
    m_nOffsetY += dy;
    Invalidate();
}

void CDLImgCtrl::OnContextMenu(CWnd*, CPoint)
{
    // A control with a parent is a form's field, one without is a view window; OnMenuCommand makes
    // the same distinction.
    const bool bChild = GetParent() != nullptr;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    if (bChild)
    {
        menu.AppendMenu(MF_STRING | (m_bReadOnly ? MF_GRAYED : 0), ID_LOAD_FROM_FILE,
                        TranslateText("Load From File..."));
        menu.AppendMenu(MF_STRING, ID_FLOAT_VIEW, TranslateText("FloatView"));
    }
    menu.AppendMenu(MF_STRING, ID_FULL_SCREEN, TranslateText("FullScreen"));
    menu.AppendMenu(MF_STRING, ID_BEST_FIT, TranslateText("BestFit"));
    menu.AppendMenu(MF_STRING, ID_ACTUAL_SIZE, TranslateText("ActualSize"));
    menu.AppendMenu(MF_STRING, ID_ZOOM_OUT, TranslateText("ZoomOut"));
    menu.AppendMenu(MF_STRING, ID_ZOOM_IN, TranslateText("ZoomIn"));
    menu.AppendMenu(MF_STRING, ID_CLEAR, TranslateText("Clear"));
    menu.AppendMenu(MF_STRING, ID_SAVE_TO_FILE, TranslateText("Save To File..."));
    if (!bChild)
    {
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, ID_CLOSE, TranslateText("Close"));
    }
    POINT ptMouse{};
    ::GetCursorPos(&ptMouse);
    // The choice comes back as a WM_COMMAND to this window and is handled in OnMenuCommand.
    menu.TrackPopupMenu(TPM_LEFTALIGN, ptMouse.x, ptMouse.y, this);
    menu.DestroyMenu();
}

void CDLImgCtrl::OnMenuCommand(UINT nID)
{
    const bool bChild = GetParent() != nullptr;
    switch (nID)
    {
    case ID_LOAD_FROM_FILE:
        // LoadFromFile does not set the flag itself, so a direct caller of it leaves IsModified
        // unchanged.
        if (bChild && !m_bReadOnly && LoadFromFile()) m_bModified = TRUE;
        break;
    case ID_FLOAT_VIEW:
        if (CDLImgCtrl* pView = bChild ? OpenViewWindow(WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                                        WS_THICKFRAME | WS_MAXIMIZEBOX)
                                       : nullptr)
            pView->CenterWindow();
        break;
    case ID_FULL_SCREEN:
        // A view window maximizes itself instead of opening another. A new view gets BestFit only
        // after it is created and loaded, because the fit needs both its client size and the
        // picture size.
        if (!bChild)
            ShowWindow(SW_MAXIMIZE);
        else if (CDLImgCtrl* pView = OpenViewWindow(WS_VISIBLE | WS_MAXIMIZE | WS_CAPTION |
                                                    WS_THICKFRAME | WS_MAXIMIZEBOX))
            pView->SendMessage(WM_COMMAND, ID_BEST_FIT);
        break;
    case ID_BEST_FIT:
        BestFit();
        break;
    case ID_ACTUAL_SIZE:
        m_dZoom = 1.0;
        Invalidate();
        break;
    case ID_ZOOM_OUT:
        ZoomOut();
        break;
    case ID_ZOOM_IN:
        ZoomIn();
        break;
    case ID_CLEAR:
        Clear();
        break;
    case ID_SAVE_TO_FILE:
        SaveToFile();
        break;
    case ID_CLOSE:
        if (!bChild) SendMessage(WM_CLOSE);
        break;
    default:
        break;
    }
}

void CDLImgCtrl::ZoomOut()
{
    // The single-precision factor matters at ties: 0.5 * 0.7f is just under 0.35 and rounds to
    // 0.3. After BestFit has set 0.05, a step rounds to 0 and the limit makes it 0.1.
    m_dZoom = std::max(RoundZoom(m_dZoom * kZoomOutFactor), kMinZoom);
    Invalidate();
}

void CDLImgCtrl::ZoomIn()
{
    m_dZoom = std::min(RoundZoom(m_dZoom * kZoomInFactor), kMaxZoom);
    Invalidate();
}

void CDLImgCtrl::BestFit()
{
    if (!m_pPicture->IsLoaded()) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The smaller ratio lets the whole picture fit: 800 x 600 in a 400 x 400 client gives
    // min(400/600, 400/800) = 0.5. Small pictures are enlarged, and a moved picture keeps its
    // offset.
    m_dZoom = std::min(static_cast<double>(rcClient.Height()) / m_pPicture->m_Height,
                       static_cast<double>(rcClient.Width()) / m_pPicture->m_Width);
    Invalidate();
}

void CDLImgCtrl::Clear()
{
    m_pPicture->Free();
    // An empty path with the modified flag set tells Save2DB to write an empty value.
    m_strFilePath.Empty();
    Invalidate();
    NotifyParent();
    m_bModified = TRUE;
}

void CDLImgCtrl::SaveToFile()
{
    if (!m_pPicture->IsLoaded()) return;
    // The bytes are written as they were loaded: the type chosen converts
    // nothing.
    CFileDialog dlg(FALSE, "bmp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveFilter,
                    this);
    if (dlg.DoModal() == IDOK) m_pPicture->SaveToFile(dlg.GetPathName());
}

void CDLImgCtrl::NotifyParent()
{
    // The message is posted, not sent, because Clear and the load command set m_bModified only
    // after this call; the parent handles it once the flag is set.
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_FIELDCHANGED, reinterpret_cast<WPARAM>(this), GetDlgCtrlID());
}

CDLImgCtrl* CDLImgCtrl::OpenViewWindow(DWORD dwStyle)
{
    DestroyViewWindow();
    auto pView = std::make_unique<CDLImgCtrl>();
    // A 200 x 100 picture gets a window of 206 x 126 pixels, frame and caption included.
    const CRect rc(100, 100, m_pPicture->m_Width + 106, m_pPicture->m_Height + 126);
    if (!pView->Create(rc, nullptr, 0, dwStyle)) return nullptr;
    // The view shows a copy made from the encoded bytes in memory.
    const std::vector<BYTE>& bytes = m_pPicture->GetEncodedBytes();
    if (m_pPicture->IsLoaded() && !bytes.empty())
    {
        pView->m_pPicture->LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size()));
        pView->Invalidate();
    }
    // The field keeps ownership; the returned pointer is valid only until the next view is opened
    // or the field is destroyed.
    m_pViewWnd = std::move(pView);
    return m_pViewWnd.get();
}

void CDLImgCtrl::DestroyViewWindow()
{
    if (!m_pViewWnd) return;
    // A view the user has closed has no window any more, but its object is still held here.
    if (m_pViewWnd->m_hWnd) m_pViewWnd->DestroyWindow();
    m_pViewWnd.reset();
}

BOOL CDLImgCtrl::LoadFromFile()
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kOpenFilter,
                    this);
    if (dlg.DoModal() != IDOK) return FALSE;
    const CString strPath = dlg.GetPathName();

    // The new picture replaces the shown one only once it has loaded, so a
    // file that fails leaves the field, and what it will save, as it was.
    std::vector<BYTE> bytes;
    CString strError;
    if (!ReadImageFileBytes(strPath, bytes, &strError))
    {
        ShowLoadFailure(strError);
        return FALSE;
    }
    auto pPicture = std::make_unique<CPicture>();
    if (bytes.empty() || !pPicture->LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size())))
    {
        ShowLoadFailure(TranslateText("The file is not a picture that can be shown:") + "\n" +
                        strPath);
        return FALSE;
    }
    pPicture->m_Length = static_cast<LONG>(bytes.size());
    m_pPicture = std::move(pPicture);
    // Save2DB works from this path, not from the bytes read here, so the file must stay in place
    // until the record is saved.
    m_strFilePath = strPath;
    Invalidate();
    NotifyParent();
    return TRUE;
}

BOOL CDLImgCtrl::LoadFromDB(const CString& strSQL, const CString& strFieldName)
{
    if (strSQL.IsEmpty() || strFieldName.IsEmpty()) return FALSE;

    // From here on the field shows this record: nothing of the one shown
    // before stays on show or waits to be saved into this one.
    m_pPicture->Free();
    m_strFilePath.Empty();
    m_bModified = FALSE;
    // This only marks the window for painting, so the later paint also shows the picture loaded
    // below. The test allows loading before the window exists.
    if (m_hWnd) Invalidate();

    CADORecordset rs;
    if (!rs.Open(strSQL, TRUE, CADORecordset::openQuery)) return FALSE;
    try
    {
        Field& field = rs.m_pRecordset->GetFields()[strFieldName];
        const long nSize = field.GetActualSize();
        if (nSize >= 1)
        {
            const _variant_t chunk = field.GetChunk(nSize);
            // Only a byte array is decoded; a value of another type leaves the field without a
            // picture.
            if (chunk.vt == (VT_ARRAY | VT_UI1))
            {
                const std::vector<BYTE>& data = chunk.GetBytes();
                m_pPicture->LoadFromBuffer(data.data(), static_cast<int>(data.size()));
            }
        }
    }
    catch (const _com_error&)
    {
        // No row, no such column: the record has no picture to show.
    }
    return TRUE;
}

BOOL CDLImgCtrl::Save2DB(const CString& strSQL, const CString& strFieldName)
{
    if (!m_bModified) return TRUE;
    if (strSQL.IsEmpty() || strFieldName.IsEmpty())
    {
        CString strMessage;
        strMessage.Format("ERROR: Src:%s sSQL:%s sFieldName:%s",
                          static_cast<LPCTSTR>(m_strFilePath), static_cast<LPCTSTR>(strSQL),
                          static_cast<LPCTSTR>(strFieldName));
        AfxMessageBox(strMessage, MB_OK);
        return FALSE;
    }
    // The query must open before anything is written.
    {
        // The block ends this trial recordset before the row is opened again for writing.
        CADORecordset rs;
        if (!rs.Open(strSQL, TRUE, CADORecordset::openQuery))
        {
            AfxMessageBox("Open Set fail!", MB_OK);
            return FALSE;
        }
    }
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;

    // With the flag set, a path means a picture loaded from a file and no path means Clear.
    if (!m_strFilePath.IsEmpty())
    {
        // The bytes of the file the picture came from; an empty file leaves
        // the column as it was.
        if (!VQSaveBLOB2DB(pApp->GetDatabase(), strSQL, strFieldName, m_strFilePath)) return FALSE;
        m_strFilePath.Empty();
        m_bModified = FALSE;
        return TRUE;
    }

    // Cleared: the column gets an empty value.
    RecordsetPtr pSet = OpenSet(strSQL, &pApp->GetDatabase());
    if (!pSet) return FALSE; // OpenSet has shown why
    try
    {
        pSet->GetFields()[strFieldName].AppendChunk(_variant_t::FromBytes(nullptr, 0));
        pSet->Update();
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CDLImgCtrl::Save2DB", "");
        CloseSet(pSet);
        return FALSE;
    }
    CloseSet(pSet);
    // The flag falls only after Update has succeeded, so a failed save can be repeated.
    m_bModified = FALSE;
    return TRUE;
}
