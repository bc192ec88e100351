// The tip of the day: the tip file, the profile values and the painted
// heading.
#include "shell/TipDlg.h"

#include "common/LanguageTable.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/framework/WndMsgMap.h"
#include "platform/win/gdi/GdiObjects.h"
#include "resources/shell/HelpWindowsResource.h"

#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace
{

constexpr const char* kSection = "Tip";
// The buffer size includes the terminator, so one read takes at most 999 characters and a longer
// line arrives in pieces.
constexpr int kMaxTipLine = 1000;

// A tip line: not a comment (";"), not indented, not empty.
bool IsTipLine(const char* psz)
{
    return psz[0] != ' ' && psz[0] != '\t' && psz[0] != '\r' && psz[0] != '\n' && psz[0] != ';' &&
           psz[0] != '\0';
}

CString LoadText(UINT nID)
{
    CString str;
    str.LoadString(nID);
    return str;
}

} // namespace

BEGIN_MESSAGE_MAP(CTipDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_COMMAND(IDC_TIP_NEXT, OnNextTip)
END_MESSAGE_MAP()

CTipDlg::CTipDlg(CWnd* pParent) : CDialog(IDD_TIP, pParent)
{
    CWinApp* pApp = AfxGetApp();
    // The profile stores the opposite of the check box, so a missing key (0) means that tips are
    // shown.
    m_bStartup = !pApp->GetProfileInt(kSection, "StartUp", 0);
    long nPos = static_cast<long>(pApp->GetProfileInt(kSection, "FilePos", 0));

    CString strPath;
    strPath.Format("%stips.txt", GetLangPath().GetString());
    m_pStream = std::fopen(strPath, "r");
    if (!m_pStream)
    {
        // The message takes the place of the tip. With m_pStream null, OnInitDialog disables Next
        // and the destructor leaves the stored position alone.
        m_strTip = LoadText(IDS_TIP_NO_FILE);
        return;
    }

    // Linux keeps no creation time: the last change of the file stands for
    // it, so an edited or replaced tip file starts again from its top.
    struct stat st{};
    if (fstat(fileno(m_pStream), &st) == 0)
    {
        CString strStamp = std::ctime(&st.st_mtime);
        // ctime ends its text with a line feed; without the trim the stamp could differ from the
        // stored one each time, and reading would restart at the top.
        strStamp.TrimRight();
        if (strStamp != pApp->GetProfileString(kSection, "TimeStamp"))
        {
            pApp->WriteProfileString(kSection, "TimeStamp", strStamp);
            nPos = 0;
        }
    }
    // A position beyond the end is no error here: the seek succeeds, the first read meets the end
    // and GetNextTipString goes round to the top. A negative one fails and leaves the tip empty.
    if (std::fseek(m_pStream, nPos, SEEK_SET) != 0)
        AfxMessageBox(TranslateText(LoadText(IDS_TIP_CORRUPTED)));
    else
        GetNextTipString(m_strTip);
}

CTipDlg::~CTipDlg()
{
    if (!m_pStream) return;
    const long nPos = std::ftell(m_pStream);
    // A failed ftell gives -1, and then the earlier stored position stays.
    if (nPos >= 0) AfxGetApp()->WriteProfileInt(kSection, "FilePos", static_cast<int>(nPos));
    std::fclose(m_pStream);
}

// Reads on from wherever the stream stands, so the constructor's seek decides the first tip and
// each later call continues after the last one.
void CTipDlg::GetNextTipString(CString& strNext)
{
    strNext.Empty();
    if (!m_pStream) return;
    char szLine[kMaxTipLine];
    // Going round once more than the file's end would find nothing new: a
    // file without a tip ends the search there.
    int nWraps = 0;
    for (;;)
    {
        if (!std::fgets(szLine, sizeof szLine, m_pStream))
        {
            // The first end of file leads back to the top, so the lines before the starting point
            // are searched too. The second, with nWraps at 2, proves there is no tip. The count
            // also ends the loop when reading or seeking keeps failing.
            if (++nWraps > 1)
            {
                m_bHasTips = FALSE;
                return;
            }
            std::clearerr(m_pStream);
            if (std::fseek(m_pStream, 0, SEEK_SET) != 0) AfxMessageBox(LoadText(IDS_TIP_CORRUPTED));
            continue;
        }
        if (IsTipLine(szLine)) break;
    }
    size_t n = std::strlen(szLine);
    // Removes both characters because a file with Windows line ends is read unchanged on Linux:
    // "Hello\r\n" becomes "Hello".
    while (n > 0 && (szLine[n - 1] == '\n' || szLine[n - 1] == '\r'))
        szLine[--n] = '\0';
    strNext = szLine;
}

void CTipDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TIP_NEXT, m_btnNext);
    DDX_Control(pDX, IDOK, m_btnClose);
    DDX_Control(pDX, IDC_TIP_STARTUP, m_chkStartup);
    DDX_Check(pDX, IDC_TIP_STARTUP, m_bStartup);
    DDX_Text(pDX, IDC_TIP_TEXT, m_strTip);
}

BOOL CTipDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The constructor has already searched for a tip, so both conditions are settled before the
    // dialog opens.
    if (!m_pStream || !m_bHasTips) GetDlgItem(IDC_TIP_NEXT)->EnableWindow(FALSE);
    TranslateDialog(this);
    return TRUE;
}

void CTipDlg::OnOK()
{
    // Must come before the write: the base reads the check box into m_bStartup. A checked box is
    // then stored as 0. Leaving by Cancel stores no choice.
    CDialog::OnOK();
    AfxGetApp()->WriteProfileInt(kSection, "StartUp", !m_bStartup);
}

void CTipDlg::OnNextTip()
{
    // Saves the current state of the check box first; otherwise the UpdateData(FALSE) below would
    // set it back to the older value in m_bStartup.
    UpdateData(TRUE);
    GetNextTipString(m_strTip);
    UpdateData(FALSE);
    if (!m_bHasTips) GetDlgItem(IDC_TIP_NEXT)->EnableWindow(FALSE);
}

HBRUSH CTipDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_TIP_TEXT)
    {
        pDC->SetBkColor(RGB(255, 255, 255));
        // A stock brush belongs to the system, so it is neither kept nor deleted here.
        return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    }
    (void)nCtlColor;
    return reinterpret_cast<HBRUSH>(Default());
}

void CTipDlg::OnPaint()
{
    // Constructed before any early return, since it is what validates the update region; without
    // it the window would be asked to paint again and again.
    CPaintDC dc(this);
    CWnd* pFrame = GetDlgItem(IDC_TIP_FRAME);
    if (!pFrame) return;
    CRect rc;
    pFrame->GetWindowRect(&rc);
    ScreenToClient(&rc);
    dc.FillRect(&rc, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))));

    // The heading band: the picture at its left, the question beside it.
    CBitmap bmp;
    // Stays 0 when the picture cannot be loaded; the question then starts at the frame's left edge
    // and is centred in the full frame height instead of the picture's.
    int nPictureWidth = 0;
    if (bmp.LoadBitmap(MAKEINTRESOURCE(IDB_TIP_LIGHTBULB)))
    {
        BITMAP bm{};
        bmp.GetBitmap(&bm);
        rc.bottom = rc.top + bm.bmHeight;
        nPictureWidth = bm.bmWidth;
        CDC dcMem;
        dcMem.CreateCompatibleDC(&dc);
        CBitmap* pOld = dcMem.SelectObject(&bmp);
        dc.BitBlt(rc.left, rc.top, bm.bmWidth, bm.bmHeight, &dcMem, 0, 0, SRCCOPY);
        // The bitmap must be out of the memory DC before either of them is destroyed.
        dcMem.SelectObject(pOld);
    }
    CRect rcText = rc;
    rcText.left += nPictureWidth;
    CFont* pOldFont = dc.SelectObject(GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(TranslateText(LoadText(IDS_TIP_DO_YOU_KNOW)), &rcText,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc.SelectObject(pOldFont);
}
