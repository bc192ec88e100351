// CDataInputViewEx: loading and saving the stored layout, the geometry
// texts, creation and sizing.
#include "forms/DataInputViewEx.h"

#include "common/LanguageTable.h"
#include "common/Shell.h"
#include "common/app/DBWinApp.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "forms/FormDesignGeometry.h"
#include "forms/LayoutTable.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "ui/frames/MultiViewFrame.h"

#include <cctype>
#include <exception>

IMPLEMENT_DYNAMIC(CDataInputViewEx, CDataInputView)

BEGIN_MESSAGE_MAP(CDataInputViewEx, CDataInputView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
ON_COMMAND(kCmdDesignMode, OnDesignMode)
ON_UPDATE_COMMAND_UI(kCmdDesignMode, OnUpdateDesignMode)
ON_UPDATE_COMMAND_UI(1, OnUpdateDesignSave)
ON_COMMAND_RANGE(kDesignAlignLeft, kDesignAlignBottom, OnAlignCommand)
ON_COMMAND_RANGE(kDesignSameSize, kDesignSameHeight, OnAlignCommand)
ON_COMMAND_RANGE(kDesignHorzCenter, kDesignVertCenter, OnCenterCommand)
ON_COMMAND_RANGE(kDesignHorzSpace, kDesignVertSpace, OnSpaceCommand)
ON_COMMAND_RANGE(kCmdAlignBarFirst, kCmdAlignBarLast, OnAlignBarCommand)
ON_COMMAND(kCmdRestoreDefaultLayout, OnRestoreDefaultLayout)
ON_COMMAND_RANGE(kCmdDefaultCaptionFont, kCmdDefaultEditFont, OnDefaultFont)
ON_COMMAND(kCmdBackgroundColor, OnEmptyCommand)
ON_COMMAND(1012, OnEmptyCommand)
ON_COMMAND(kCmdDesignSelectAll, OnSelectAll)
ON_COMMAND(kCmdAddNewField, OnAddNewField)
ON_COMMAND(kCmdDeleteField, OnDeleteField)
ON_COMMAND(kCmdFieldProperties, OnFieldProperties)
ON_COMMAND(kCmdSetTopMost, OnSetTopMost)
ON_COMMAND(kCmdSetBottomMost, OnSetBottomMost)
ON_COMMAND(kCmdSaveLayoutAs, OnSaveLayoutAs)
END_MESSAGE_MAP()

namespace
{

// The longest FormList code (the column is VARCHAR(5)).
constexpr long kMaxFormCode = 99999;

bool IsPercentText(const CString& str)
{
    return !str.IsEmpty() && str[str.GetLength() - 1] == '%';
}

bool IsDigits(const CString& str)
{
    if (str.IsEmpty()) return false;
    for (int i = 0; i < str.GetLength(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(str[i]))) return false;
    return true;
}

// The Code of the title's first FormList row in ID order, "" when there is
// none; FALSE when FormList cannot be read (the error has been shown).
BOOL ReadFormCode(const CString& strTitle, CString& strCode)
{
    strCode.Empty();
    RecordsetPtr pSet =
        OpenSet("SELECT * FROM FormList WHERE Title=" + SqlQuote(strTitle) + " ORDER BY ID ");
    if (!pSet) return FALSE;
    if (!pSet->IsEOF()) strCode = GetFieldString(pSet, "Code");
    CloseSet(pSet);
    strCode.Trim();
    return TRUE;
}

// The table named by a FormList code or, without one, by the title; empty
// when the name would not be a layout table name (such a title is given a
// FormList code at its first save).
CString TableNameFor(const CString& strTitle, const CString& strCode)
{
    const CString strTable = strCode.IsEmpty() ? "Layout_" + strTitle : "Form_" + strCode;
    return IsLayoutTableName(strTable) ? strTable : CString();
}

// Gives the title a FormList row with the next free numeric code (one above
// the highest numeric code); the code, or "" after a failure (shown).
CString RegisterFormTitle(const CString& strTitle)
{
    RecordsetPtr pSet = OpenSet("SELECT Code FROM FormList");
    if (!pSet) return CString();
    long nMax = 0;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        CString strCode = GetFieldString(pSet, "Code");
        strCode.Trim();
        if (IsDigits(strCode) && strCode.GetLength() <= 5) nMax = std::max(nMax, atol(strCode));
    }
    CloseSet(pSet);
    if (nMax >= kMaxFormCode) return CString();
    CString strCode;
    strCode.Format("%ld", nMax + 1);
    if (!ExecuteSQL("INSERT INTO FormList(Code,Title) VALUES(" + SqlQuote(strCode) + "," +
                    SqlQuote(strTitle) + ")"))
        return CString();
    return strCode;
}

CString IntSql(int n)
{
    CString str;
    str.Format("%d", n);
    return str;
}

// One value of a geometry text in the kind of the old text.
CString GeometryText(const CString& strOld, int nPixels, BOOL bHorizontal, CDataInputView& view)
{
    if (IsPercentText(strOld))
        return bHorizontal ? view.PixelToPercentX(nPixels) : view.PixelToPercentY(nPixels);
    return IntSql(nPixels);
}

} // namespace

const CRuntimeClass* GetRuntimeClassByName(LPCTSTR lpszClassName)
{
    return CRuntimeClass::FromName(lpszClassName);
}

CDataInputViewEx::CDataInputViewEx()
{
    // Design mode's tracker: a hatched border with the handles outside, so
    // that the window itself stays in sight.
    m_tracker.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeOutside;
}

CString CDataInputViewEx::FindLayoutTableName(const CString& strTitle)
{
    CString strCode;
    if (!strTitle.IsEmpty() && !ReadFormCode(strTitle, strCode)) return CString();
    return TableNameFor(strTitle, strCode);
}

int CDataInputViewEx::DoLoadLayout()
{
    const CString strTable = FindLayoutTableName(m_strFormTitle);
    int nCount = 0;
    // A title that names no plain table has no stored layout yet.
    RecordsetPtr pSet =
        strTable.IsEmpty() ? nullptr : OpenSet("SELECT * FROM " + strTable + " ORDER BY SortID");
    if (pSet)
    {
        CString strFieldName;
        try
        {
            for (; !pSet->IsEOF(); pSet->MoveNext())
            {
                const CString strClass = GetFieldString(pSet, "RuntimeClass");
                const CString strCaption = GetFieldString(pSet, "Caption");
                strFieldName = GetFieldString(pSet, "FieldName");
                const CString x1 = GetFieldString(pSet, "X1"), y1 = GetFieldString(pSet, "Y1"),
                              w1 = GetFieldString(pSet, "W1"), h1 = GetFieldString(pSet, "H1");
                const CString x2 = GetFieldString(pSet, "X2"), y2 = GetFieldString(pSet, "Y2"),
                              w2 = GetFieldString(pSet, "W2"), h2 = GetFieldString(pSet, "H2");
                const CString strDefault = GetFieldString(pSet, "DefFieldValue");
                const CString strFont1 = GetFieldString(pSet, "Font1");
                const CString strFont2 = GetFieldString(pSet, "Font2");
                const int nID = GetFieldInt(pSet, "ID");
                const int nFieldType = GetFieldInt(pSet, "FieldType");
                const int nAlign = GetFieldInt(pSet, "LayoutAlign");
                const int nBg1 = GetFieldInt(pSet, "Bg1");
                const int nBg2 = GetFieldInt(pSet, "Bg2");
                const int nExtWidth = GetFieldInt(pSet, "ExtWidth");
                const int nExtHeight = GetFieldInt(pSet, "ExtHeight");
                const int nGroup = GetFieldInt(pSet, "nTabGroup");
                const int nGroupIndex = GetFieldInt(pSet, "nTabGroupIndex");
                const int bStaticShown = GetFieldBool(pSet, "bStatic");
                const int bCtrlShown = GetFieldBool(pSet, "bObjWnd");

                const CRuntimeClass* pClass = GetRuntimeClassByName(strClass);
                CString strMsg;
                if (!pClass)
                {
                    strMsg.Format(TranslateText("Can't create control '%s'."), strCaption);
                    AfxMessageBox(strMsg);
                    CloseSet(pSet);
                    return 0;
                }
                CDbObject* pObj =
                    AddDbObject(pClass, nID, strCaption, strFieldName, nFieldType, nAlign, x1, y1,
                                w1, h1, x2, y2, w2, h2, bStaticShown, bCtrlShown, strDefault,
                                strFont1, strFont2, nBg1, nBg2, nGroup, nGroupIndex);
                if (!pObj)
                {
                    strMsg.Format(TranslateText("Can't create CDbObject '%s'."), strCaption);
                    AfxMessageBox(strMsg);
                    CloseSet(pSet);
                    return 0;
                }
                pObj->SetExtSize(nExtWidth, nExtHeight);
                ++nCount;
            }
        }
        catch (const std::exception&)
        {
            AfxMessageBox("FieldName:" + strFieldName);
            ShowLastError("CDataInputViewEx::DoLoadLayout Error!\n\n");
            CloseSet(pSet);
            return 0;
        }
        CloseSet(pSet);
    }
    // No table or no rows: the built-in fields. Nothing is written here;
    // the first layout save creates the table.
    if (nCount == 0) CreateHeadCtrls();
    CreateTabGroup();
    return 1;
}

void CDataInputViewEx::UpdateLayoutText(CDbObject* pObj)
{
    if (!pObj) return;
    // The stored corner is the one the alignment names, so that the texts
    // read back give the same rectangle.
    const BOOL bRightEdge = pObj->LayoutAlign == 2 || pObj->LayoutAlign == 4;
    const BOOL bBottomEdge = pObj->LayoutAlign == 3 || pObj->LayoutAlign == 4;
    auto update = [&](CWnd* pWnd, CString& x, CString& y, CString& w, CString& h)
    {
        if (!pWnd || !pWnd->m_hWnd) return;
        CRect rc;
        pObj->GetWndRect(pWnd, rc);
        // A caption lined up on its control's text line keeps the place it
        // is stored at.
        if (const int n = FindAnchor(pWnd->m_hWnd); n >= 0)
        {
            const CRect rcStored = CalcAnchorRect(m_arrAnchors[n]);
            CRect rcShown = rcStored;
            AdjustAnchorRect(m_arrAnchors[n], rcShown);
            if (rc == rcShown) rc = rcStored;
        }
        x = GeometryText(x, bRightEdge ? rc.right : rc.left, TRUE, *this);
        y = GeometryText(y, bBottomEdge ? rc.bottom : rc.top, FALSE, *this);
        w = GeometryText(w, rc.Width(), TRUE, *this);
        h = GeometryText(h, rc.Height(), FALSE, *this);
    };
    update(pObj->GetCaptionWnd(), pObj->X1, pObj->Y1, pObj->W1, pObj->H1);
    update(pObj->GetCtrlWnd(), pObj->X2, pObj->Y2, pObj->W2, pObj->H2);
}

int CDataInputViewEx::DoSaveLayout(const CString& strTitle)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return 0;
    ConnectionPtr pConnection = pApp->GetConnection();
    if (!pConnection) return 0;

    BOOL bBegun = FALSE;
    auto fail = [&]()
    {
        AfxMessageBox("CDataInputViewEx::DoSaveLayout Error!");
        if (bBegun)
        {
            try
            {
                pConnection->RollbackTrans();
            }
            catch (const _com_error&)
            {
                // The transaction has ended by itself; nothing was kept.
            }
        }
        return 0;
    };
    try
    {
        pConnection->BeginTrans();
        bBegun = TRUE;

        CString strCode;
        if (!strTitle.IsEmpty() && !ReadFormCode(strTitle, strCode)) return fail();
        CString strTable = TableNameFor(strTitle, strCode);
        if (strTable.IsEmpty() && strCode.IsEmpty())
        {
            // A title that is not a plain name is listed in FormList first
            // and saved under its code from then on.
            strCode = RegisterFormTitle(strTitle);
            if (strCode.IsEmpty()) return fail();
            strTable = TableNameFor(strTitle, strCode);
        }
        if (strTable.IsEmpty()) return fail();

        if (IsTableExist(pApp->GetDatabase(), strTable))
        {
            if (!ExecuteSQL("Delete From " + strTable)) return fail();
        }
        else if (!CreateLayoutTable(strTable))
            return fail();

        for (CDbObject* pObj : m_arrDbObj)
        {
            UpdateLayoutText(pObj);
            CString strSql = "Insert into " + strTable +
                             "(ID,Caption,RuntimeClass,FieldType,FieldName,LayoutAlign,"
                             "x1,y1,w1,h1,x2,y2,w2,h2,"
                             "DefFieldValue,Font1,Font2,bg1,bg2,ExtWidth,ExtHeight,bStatic,"
                             "bObjWnd,nTabGroup,nTabGroupIndex,BorderType) Values(";
            strSql += IntSql(pObj->ID) + "," + SqlQuote(pObj->Caption) + "," +
                      SqlQuote(pObj->GetClassName()) + "," + IntSql(pObj->FieldType) + "," +
                      SqlQuote(pObj->FieldName) + "," + IntSql(pObj->LayoutAlign);
            for (const CString* p :
                 {&pObj->X1, &pObj->Y1, &pObj->W1, &pObj->H1, &pObj->X2, &pObj->Y2, &pObj->W2,
                  &pObj->H2, &pObj->DefFieldValue, &pObj->Font1, &pObj->Font2})
                strSql += "," + SqlQuote(*p);
            for (int n :
                 {pObj->bg1, pObj->bg2, pObj->ExtWidth, pObj->ExtHeight, pObj->bStatic ? 1 : 0,
                  pObj->bObjWnd ? 1 : 0, pObj->nTabGroup, pObj->nTabGroupIndex, pObj->BorderType})
                strSql += "," + IntSql(n);
            strSql += ")";
            if (!ExecuteSQL(strSql)) return fail();
        }
        pConnection->CommitTrans();
        bBegun = FALSE;
        return 1;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "DoSaveLayout", "");
        return fail();
    }
}

// ---- window ----

int CDataInputViewEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDataInputView::OnCreate(lpCreateStruct) == -1) return -1;
    return DoLoadLayout() ? 0 : -1;
}

void CDataInputViewEx::OnInitialUpdate()
{
    CDataInputView::OnInitialUpdate();
    // The fields stand in their places now: the strips go over the
    // captions of their groups.
    CRect rc;
    GetClientRect(&rc);
    ArrangeTabGroups();
    m_sizeTabsPlaced = rc.Size();
}

void CDataInputViewEx::OnSize(UINT nType, int cx, int cy)
{
    // In design mode nothing is re-arranged: a resize keeps the designed
    // places and the list order.
    if (m_bDesignMode)
        CWnd::OnSize(nType, cx, cy);
    else
        CDataInputView::OnSize(nType, cx, cy);
    // Each view remembers the size it placed its own strips for.
    if (m_sizeTabsPlaced == CSize(cx, cy)) return;
    ArrangeTabGroups();
    m_sizeTabsPlaced = CSize(cx, cy);
    // Placing the strips hides their captions; design shows them again.
    if (m_bDesignMode) ShowTabGroups(0);
}

void CDataInputViewEx::OnDestroy()
{
    m_pCurObj = nullptr;
    m_pCurWnd = nullptr;
    SendToMainWnd(WM_SHOW_DESIGN_BARS, 0);
    CDataInputView::OnDestroy();
}
