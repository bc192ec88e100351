/*
 * Lets the user choose one field and a value for it, and ends with OK only when the value passes
 * both checks of the batch change. OnInitDialog fills the field combo and two lists beside it;
 * OnSelChangeField then reloads the value combo for the field chosen. OnOK stores the field and
 * value before it checks them, so the getters hold an accepted result only once the dialog has
 * ended with IDOK.
 */
#include "modules/masterdata/BatchChangeFieldDlg.h"

#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "common/win/LanguageWin.h"
#include "modules/masterdata/MateBatchChange.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/ui/BatchChangeFieldResource.h"

#include <iterator>

BEGIN_MESSAGE_MAP(CBatchChangeFieldDlg, CDialog)
ON_CONTROL(CBN_SELCHANGE, IDC_BC_FIELD, OnSelChangeField)
END_MESSAGE_MAP()

namespace
{

// The from-types in code order.
constexpr const char* kFromTypes[] = {"ExtBuy", "SelfMake", "ExtMake"};

} // namespace

CBatchChangeFieldDlg::CBatchChangeFieldDlg(CWnd* pParent)
    : CDialog(IDD_BATCH_CHANGE_FIELD, pParent)
{
}

void CBatchChangeFieldDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_BC_VALUE_LABEL, m_stValue);
    DDX_Control(pDX, IDC_BC_FIELD_LABEL, m_stField);
    DDX_Control(pDX, IDC_BC_VALUE, m_cbValue);
    DDX_Control(pDX, IDC_BC_FIELD, m_cbField);
    DDX_CBString(pDX, IDC_BC_VALUE, m_strValueText);
}

BOOL CBatchChangeFieldDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this);
    // Combo row, field name and field type are found by the same index, so each pass adds to all
    // three.
    for (const MateBatchField& f : MateBatchFields())
    {
        m_arrFieldNames.Add(f.pszField);
        m_arrFieldTypes.push_back(f.nType);
        m_cbField.AddString(TranslateText(f.pszCaption));
    }
    m_cbField.SetCurSel(0);
    // SetCurSel sends no CBN_SELCHANGE, so the value combo for the first field is set up by a
    // direct call.
    OnSelChangeField();
    return TRUE;
}

void CBatchChangeFieldDlg::OnSelChangeField()
{
    const int nSel = m_cbField.GetCurSel();
    // With nothing selected GetCurSel gives -1; the empty name then matches no field below and the
    // value text becomes 0.
    const CString strField =
        nSel >= 0 && nSel < m_arrFieldNames.GetSize() ? m_arrFieldNames[nSel] : CString();
    m_cbValue.ResetContent();

    const char* pszCodes = nullptr;
    if (strField == "StockCode")
        pszCodes = "SELECT Code FROM StockWorkroom ORDER BY TypeCode";
    else if (strField == "LastSuppCode")
        pszCodes = "SELECT Code FROM Supp";
    if (pszCodes)
    {
        // Read anew each time: another page may have added a stock.
        RecordsetPtr pSet = OpenSet(pszCodes);
        if (!pSet) return;
        for (; !pSet->IsEOF(); pSet->MoveNext())
            m_cbValue.AddString(GetFieldString(pSet, "Code"));
        CloseSet(pSet);
    }
    else if (strField == "FromType")
    {
        for (const char* pszName : kFromTypes)
            m_cbValue.AddString(TranslateText(pszName));
    }
    else
        m_cbValue.SetWindowText("0");
}

CString CBatchChangeFieldDlg::FromTypeCode(const CString& strValue)
{
    for (int i = 0; i < static_cast<int>(std::size(kFromTypes)); ++i)
        if (strValue == TranslateText(kFromTypes[i]))
        {
            CString strCode;
            strCode.Format("%d", i);
            return strCode;
        }
    return strValue;
}

void CBatchChangeFieldDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    m_strFieldValue = m_strValueText;
    const int nSel = m_cbField.GetCurSel();
    if (nSel >= 0 && nSel < m_arrFieldNames.GetSize())
    {
        m_strFieldName = m_arrFieldNames[nSel];
        m_nFieldType = m_arrFieldTypes[nSel];
    }
    // The name must become its number before the checks, which judge the value to be stored: the
    // translated SelfMake stands at index 1 and gives "1".
    if (m_strFieldName == "FromType") m_strFieldValue = FromTypeCode(m_strFieldValue);
    // A value the change would refuse is refused here, with the dialog left
    // open for another field or value.
    CString strRefusal;
    if (!MateBatchValueAllowed(m_strFieldName, m_strFieldValue, strRefusal))
    {
        if (!strRefusal.IsEmpty()) AfxMessageBox(strRefusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString strValueSql;
    // Only the success of the conversion matters here; strValueSql is not kept.
    if (!MateBatchValueSql(m_nFieldType, m_strFieldValue, strValueSql))
    {
        AfxMessageBox(MateBatchRefusedText(m_strFieldName, m_strFieldValue),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
