/*
 * Lets the user edit three captions for each entry of a combo box and stores them in the database.
 * Filling the combo and the parallel arrays comes first, since the selected position is the index
 * that both loading and saving use to find the table name, type code and form number. Choosing an
 * entry reads its row into the edit boxes; OK reads the boxes back and writes them. The dialog is
 * reached through a named action registered at the end.
 */
#include "forms/CustomLabelDlg.h"

#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/ComboBox.h"
#include "resources/ui/CustomLabelResource.h"
#include "ui/frames/NamedActions.h"

BEGIN_MESSAGE_MAP(CCustomLabelDlg, CDialog)
ON_CONTROL(CBN_SELENDOK, IDC_CL_ITEMS, OnItemSelEndOk)
ON_CONTROL(CBN_SELCHANGE, IDC_CL_ITEMS, OnItemSelChange)
END_MESSAGE_MAP()

CCustomLabelDlg::CCustomLabelDlg(CWnd* pParent) : CDialog(IDD_CUSTOM_LABEL, pParent) {}

BOOL CCustomLabelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_btnSave.SubclassDlgItem(IDOK, this);
    m_btnClose.SubclassDlgItem(IDCANCEL, this);
    m_stCustom1.SubclassDlgItem(IDC_CL_CUSTOM1_LABEL, this);
    m_stCustom2.SubclassDlgItem(IDC_CL_CUSTOM2_LABEL, this);
    m_stCustom3.SubclassDlgItem(IDC_CL_CUSTOM3_LABEL, this);
    m_stItems.SubclassDlgItem(IDC_CL_ITEMS_LABEL, this);
    TranslateDialog(this);
    // The four arrays run in parallel and must keep the same length and order. Index 0 gives
    // TableName 'Mate', TypeCode '2' and table Form_16; index 1 gives 'Bom', '0' and form number
    // 0, which means no form rows to update.
    m_arrShown = {TranslateText("Mate"), TranslateText("BOM")};
    m_arrTable = {"Mate", "Bom"};
    m_arrTypeCode = {2, 0};
    m_arrFormNo = {16, 0};
    if (CWnd* pCombo = GetDlgItem(IDC_CL_ITEMS))
    {
        // The combo position is used directly as the array index, so the strings must stay in the
        // order added; a sorting combo would pair a name with another entry's table.
        for (const CString& str : m_arrShown)
            pCombo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(str.GetString()));
        // Setting the selection by message sends no selection notification, so the first entry is
        // loaded explicitly below.
        pCombo->SendMessage(CB_SETCURSEL, 0);
    }
    LoadCustomLabels(0);
    return TRUE;
}

void CCustomLabelDlg::LoadCustomLabels(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount()) return;
    CString strSql;
    // The format puts no quotes around the table name because SqlQuote supplies them.
    strSql.Format("SELECT * FROM CustomLabel WHERE TableName=%s AND TypeCode='%d'",
                  SqlQuote(m_arrTable[nItem]).GetString(), m_arrTypeCode[nItem]);
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return;
    if (!pSet->IsEOF())
    {
        m_strCustom1 = GetFieldString(pSet, "CustomLabel1");
        m_strCustom2 = GetFieldString(pSet, "CustomLabel2");
        m_strCustom3 = GetFieldString(pSet, "CustomLabel3");
        SetDlgItemText(IDC_CL_CUSTOM1, m_strCustom1);
        SetDlgItemText(IDC_CL_CUSTOM2, m_strCustom2);
        SetDlgItemText(IDC_CL_CUSTOM3, m_strCustom3);
    }
    CloseSet(pSet);
}

BOOL CCustomLabelDlg::SaveCustomLabels(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
    GetDlgItemText(IDC_CL_CUSTOM1, m_strCustom1);
    GetDlgItemText(IDC_CL_CUSTOM2, m_strCustom2);
    GetDlgItemText(IDC_CL_CUSTOM3, m_strCustom3);

    // The label row and the form's captions change together or not at all.
    const long nLevel = BeginTrans();
    if (nLevel == 0) return FALSE; // shown; nothing was written
    // Every failure after the transaction has begun leaves through this, so the level opened here
    // is undone before FALSE is returned.
    auto rollBack = [&]
    {
        RollbackTransTo(nLevel);
        return FALSE;
    };
    CString strSql;
    strSql.Format("UPDATE CustomLabel SET CustomLabel1=%s,CustomLabel2=%s,CustomLabel3=%s "
                  "WHERE TableName=%s AND TypeCode='%d'",
                  SqlQuote(m_strCustom1).GetString(), SqlQuote(m_strCustom2).GetString(),
                  SqlQuote(m_strCustom3).GetString(), SqlQuote(m_arrTable[nItem]).GetString(),
                  m_arrTypeCode[nItem]);
    if (!ExecuteSQL(strSql)) return rollBack();
    if (m_arrFormNo[nItem] >= 1)
    {
        const CString* captions[] = {&m_strCustom1, &m_strCustom2, &m_strCustom3};
        for (int i = 0; i < 3; ++i)
        {
            // For index 0 the three passes update ids 1000, 1001 and 1002 of Form_16.
            strSql.Format(" UPDATE Form_%d SET Caption=%s WHERE id=%d ", m_arrFormNo[nItem],
                          SqlQuote(*captions[i]).GetString(), 1000 + i);
            if (!ExecuteSQL(strSql)) return rollBack();
        }
    }
    if (FAILED(CommitTrans())) return rollBack();
    return TRUE;
}

int CCustomLabelDlg::SelectedItem()
{
    CWnd* pCombo = GetDlgItem(IDC_CL_ITEMS);
    // CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected, the same value a missing
    // combo gives.
    return pCombo ? static_cast<int>(pCombo->SendMessage(CB_GETCURSEL)) : -1;
}

void CCustomLabelDlg::OnOK()
{
    const int nItem = SelectedItem();
    if (nItem >= 0) SaveCustomLabels(nItem);
    // The dialog stays open; Close ends it.
}

void CCustomLabelDlg::OnItemSelEndOk()
{
    // A selection of -1 is turned away by the range check there, leaving the boxes untouched.
    LoadCustomLabels(SelectedItem());
}

void RegisterFormActions()
{
    CNamedActions::Register(kCmdSetupCustomFields,
                            [](const NamedActionArgs& args)
                            {
                                CCustomLabelDlg dlg(args.pParent);
                                dlg.DoModal();
                                return 1;
                            });
}
