// The produce plan editor.
#include "modules/planning/PODlg.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/MaterialList.h"
#include "forms/DbObject.h"
#include "grid/DLDBGrid.h"
#include "grid/ComboBoxMC.h"
#include "grid/LookupCombos.h"
#include "modules/planning/POGrids.h"
#include "pages/PageEditorSteps.h"
#include "platform/base/MessageBox.h"
#include "posting/CheckDispatch.h"
#include "resources/ui/BatchChangeFieldResource.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

namespace
{
// The string-table entry (the English text when it has none), translated.
CString StringText(UINT nID, const char* pszEnglish)
{
    CString str;
    if (!str.LoadString(nID)) str = pszEnglish;
    return TranslateText(str);
}
} // namespace

IMPLEMENT_DYNCREATE(CPODlg, CPageDataInputViewEx)

BEGIN_MESSAGE_MAP(CPODlg, CPageDataInputViewEx)
ON_WM_CREATE()
// The tool bar's Save and Ctrl+S send command 1.
ON_COMMAND(1, OnSaveCmd)
ON_COMMAND(kCmdSave, OnSaveCmd)
ON_NOTIFY(GN_LEAVEROW, kPODtlGridId, OnLeaveDtlRow)
ON_NOTIFY(GN_CELLCOMMITTED, kPODtlGridId, OnLineCommitted)
ON_NOTIFY(GN_ROWCHANGED, kPODtlGridId, OnLineNotify)
END_MESSAGE_MAP()

CPODlg::CPODlg()
{
    m_strTableName = "PO";
    m_strFormTitle = "Produce Plan";
    m_nRightsByte = RightsByte::ProducePlan;
    m_pfnCheck = GetCheckRoutine(RightsByte::ProducePlan);
}

int CPODlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreatePage(lpCreateStruct);
}

int CPODlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    // Plans have no type field: loading, saving and numbering go by code.
    m_strTypeFieldName.Empty();
    SetKeyFieldName("Code");
    if (CPageDataInputViewEx::OnCreate(lpCreateStruct) == -1) return -1;
    // A page-kind row that names no routine keeps the plan's.
    if (!m_pfnCheck) m_pfnCheck = GetCheckRoutine(RightsByte::ProducePlan);
    RefillPageEmployees(*this, kPOEmplCtrlId);
    return 0;
}

void CPODlg::CreateHeadCtrls()
{
    CPageDataInputViewEx::CreateHeadCtrls();
    // Two columns of fields, then the lines, the materials and the notes
    // one under the other across the page, each tall enough for its rows:
    // the places the stored form gives its fields, without its tabs.
    constexpr const char* kLeftX1 = "10.4270%";
    constexpr const char* kLeftX2 = "21.4270%";
    constexpr const char* kRightX1 = "57.4975%";
    constexpr const char* kRightX2 = "67.2475%";
    constexpr const char* kSideX = "2.5%";
    constexpr const char* kFullW = "95%";
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 248, "编号", "Code", kFieldString, 1, kLeftX1, "11.2%",
                "82", "20", kLeftX2, "11%", "175", "24", 1, 1, "");
    if (CDbObject* p = AddDbObject(RUNTIME_CLASS(CEmployeeCombo), kPOEmplCtrlId, "Employee",
                                   "EmplCode", kFieldString, 1, kRightX1, "11.2%", "72", "20",
                                   kRightX2, "11%", "175", "24", 1, 1, ""))
        p->SetExtSize(650, 300);
    AddDbObject(RUNTIME_CLASS(CDateTimeMC), 252, "开始Date", "BeginDate", kFieldDate, 1, kLeftX1,
                "17.2%", "82", "20", kLeftX2, "17%", "175", "24", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CDateTimeMC), 253, "完成Date", "EndDate", kFieldDate, 1, kRightX1,
                "17.2%", "72", "20", kRightX2, "17%", "175", "24", 1, 1, "");
    // Hidden: a new plan's TypeCode, as the stored form's Type row gives
    // it; the column has no default of its own.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 249, "Type", "TypeCode", kFieldNumber, 1, "0%", "0%",
                "142", "22", "0%", "0%", "142", "22", 0, 0, "0");
    AddDbObject(RUNTIME_CLASS(CPODtlGrid), kPODtlGridId, "计划生产的成品", "", kFieldString, 1,
                kSideX, "23%", "200", "16", kSideX, "26.5%", kFullW, "22%", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPOMateDtlGrid), kPOMateGridId, "用料清单", "", kFieldString, 1,
                kSideX, "50%", "200", "16", kSideX, "53.5%", kFullW, "22%", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CNotesEdit), 255, "Notes", "Notes", kFieldString, 1, kSideX, "77%",
                "100", "16", kSideX, "80.5%", kFullW, "14%", 1, 1, "");
}

BOOL CPODlg::RenamePageCode(const CString& strNewCode, const CString& strOldCode)
{
    return RenamePageLinks({"PODtl", "POMate", "Purc", "ProduceOrder"}, "POCode", strNewCode,
                           strOldCode);
}

BOOL CPODlg::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    return RenamePageCode(strNewCode, strOldCode);
}

BOOL CPODlg::SavePage()
{
    auto* pLines = dynamic_cast<CDLDBGrid*>(GetSubPageCount() > 0 ? GetSubPage(0) : nullptr);
    const BOOL bLinesModified = m_bLinesEdited || (pLines && pLines->IsModified());
    if (!Save()) return FALSE;
    m_bLinesEdited = FALSE;
    if (bLinesModified) RebuildMateList();
    return TRUE;
}

void CPODlg::RebuildMateList()
{
    if (AfxMessageBox(StringText(IDS_REBUILD_MATERIAL_LIST,
                                 "Re generate and update the material list? Datas will be saved "
                                 "before."),
                      MB_YESNO) != IDYES)
        return;
    // The list is rebuilt only from lines that are stored.
    SetRecordModified(TRUE);
    if (!Save()) return;
    RebuildPOMate(GetCode());
    RequeryGridSubPages(*this);
}

void CPODlg::OnLeaveDtlRow(NMHDR*, LRESULT*)
{
    auto* pMate = dynamic_cast<CDLDBGrid*>(GetDlgItem(kPOMateGridId));
    if (!pMate || !pMate->IsModified()) return;
    if (AfxMessageBox(StringText(IDS_SAVE_MODIFIED_ITEM,
                                 "Item is be modified, save it? If you select NO, the modified "
                                 "data will be lost."),
                      MB_YESNO) == IDYES)
        pMate->SaveChanges(TRUE, FALSE);
}

void CPODlg::OnRecordLoaded()
{
    CPageDataInputViewEx::OnRecordLoaded();
    m_bLinesEdited = FALSE;
}

void CPODlg::OnLineCommitted(NMHDR*, LRESULT* pResult)
{
    m_bLinesEdited = TRUE;
    if (pResult) *pResult = 1;
}

void CPODlg::OnLineNotify(NMHDR*, LRESULT* pResult)
{
    if (pResult) *pResult = 1;
}
