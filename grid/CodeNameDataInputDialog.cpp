#include "grid/CodeNameDataInputDialog.h"

#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/dlg/DialogTemplate.h"

#include <vector>

namespace
{

constexpr int kCodeLabelId = 1003;
constexpr int kNameLabelId = 1004;

AfxDialogItem Item(const char* cls, const CString& text, DWORD style, int id, RECT rc)
{
    AfxDialogItem item = AfxFrameworkDialogItem(cls, nullptr, style, id, rc);
    item.text = text.GetString();
    return item;
}

CString OrDefault(LPCTSTR psz, LPCTSTR pszDefault)
{
    CString str = psz ? psz : "";
    return str.IsEmpty() ? TranslateText(pszDefault) : str;
}

} // namespace

CCodeNameDataInputDialog::CCodeNameDataInputDialog()
    : CCodeNameDataInputDialog("", "", 0, "", "Code", TRUE, "", "Name", 0)
{
}

CCodeNameDataInputDialog::CCodeNameDataInputDialog(LPCTSTR lpszTable, LPCTSTR lpszCaption,
                                                   int nCodeType, LPCTSTR lpszCodeCaption,
                                                   LPCTSTR lpszCodeField, BOOL bHasName,
                                                   LPCTSTR lpszNameCaption, LPCTSTR lpszNameField,
                                                   int nLastSetting)
    : m_strTable(lpszTable ? lpszTable : ""), m_strCaption(OrDefault(lpszCaption, "Card")),
      m_nCodeType(nCodeType), m_strCodeCaption(OrDefault(lpszCodeCaption, "Code")),
      m_strCodeField(lpszCodeField ? lpszCodeField : ""), m_bHasName(bHasName),
      m_strNameCaption(OrDefault(lpszNameCaption, "Name")),
      m_strNameField(lpszNameField ? lpszNameField : ""), m_nLastSetting(nLastSetting)
{
}

INT_PTR CCodeNameDataInputDialog::DoModal()
{
    AfxDialogTemplate tmpl;
    tmpl.style =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    tmpl.cx = 220;
    tmpl.cy = 76;
    tmpl.caption = m_strCaption.GetString();
    tmpl.points = 9;
    tmpl.face = "MS Shell Dlg";
    tmpl.items.push_back(
        Item("Static", m_strCodeCaption, SS_LEFT, kCodeLabelId, RECT{7, 9, 57, 19}));
    tmpl.items.push_back(Item("Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kCodeEditId,
                              RECT{60, 7, 213, 20}));
    if (m_bHasName)
    {
        tmpl.items.push_back(
            Item("Static", m_strNameCaption, SS_LEFT, kNameLabelId, RECT{7, 28, 57, 38}));
        tmpl.items.push_back(Item("Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kNameEditId,
                                  RECT{60, 26, 213, 39}));
    }
    tmpl.items.push_back(AfxFrameworkDialogItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
                                                RECT{106, 55, 156, 69}));
    tmpl.items.push_back(AfxFrameworkDialogItem("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP,
                                                IDCANCEL, RECT{163, 55, 213, 69}));
    const std::vector<BYTE> block = AfxWriteDialogTemplate(tmpl);
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(block.data()), m_pParentWnd);
    const INT_PTR nResult = CDialog::DoModal();
    m_lpDialogTemplate = nullptr;
    return nResult;
}

BOOL CCodeNameDataInputDialog::OnInitDialog()
{
    if (m_bAddMode)
    {
        m_strCode.Empty();
        m_strName.Empty();
    }
    else
    {
        m_strCode = m_strKey;
        m_strName.Empty();
        if (m_bHasName && SqlIsPlainName(m_strTable) && SqlIsPlainName(m_strCodeField) &&
            SqlIsPlainName(m_strNameField))
        {
            CString strSql;
            strSql.Format("SELECT %s FROM %s WHERE %s=%s", m_strNameField.GetString(),
                          m_strTable.GetString(), m_strCodeField.GetString(),
                          SqlQuote(m_strKey).GetString());
            RecordsetPtr pSet = OpenSet(strSql);
            if (pSet && !pSet->IsEOF()) m_strName = GetFieldString(pSet, m_strNameField);
            CloseSet(pSet);
        }
    }
    return CDialog::OnInitDialog();
}

void CCodeNameDataInputDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kCodeEditId, m_strCode);
    if (m_bHasName) DDX_Text(pDX, kNameEditId, m_strName);
}

void CCodeNameDataInputDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    m_strCode.Trim();
    if (m_strCode.IsEmpty())
    {
        AfxMessageBox(TranslateText("Code can't be empty!"), MB_ICONEXCLAMATION);
        return;
    }
    if (!WriteRecord()) return;
    m_strKey = m_strCode;
    EndDialog(IDOK);
}

BOOL CCodeNameDataInputDialog::WriteRecord()
{
    const BOOL bNameOk = !m_bHasName || SqlIsPlainName(m_strNameField);
    if (!SqlIsPlainName(m_strTable) || !SqlIsPlainName(m_strCodeField) || !bNameOk)
    {
        AfxMessageBox(TranslateText("The table name or the key field name is not valid!"), MB_OK);
        return FALSE;
    }
    CString strSql;
    if (m_bAddMode)
    {
        if (m_bHasName)
            strSql.Format("INSERT INTO %s (%s, %s) VALUES (%s, %s)", m_strTable.GetString(),
                          m_strCodeField.GetString(), m_strNameField.GetString(),
                          SqlQuote(m_strCode).GetString(), SqlQuote(m_strName).GetString());
        else
            strSql.Format("INSERT INTO %s (%s) VALUES (%s)", m_strTable.GetString(),
                          m_strCodeField.GetString(), SqlQuote(m_strCode).GetString());
    }
    else
    {
        CString strSet;
        strSet.Format("%s=%s", m_strCodeField.GetString(), SqlQuote(m_strCode).GetString());
        if (m_bHasName)
        {
            CString strName;
            strName.Format(", %s=%s", m_strNameField.GetString(), SqlQuote(m_strName).GetString());
            strSet += strName;
        }
        strSql.Format("UPDATE %s SET %s WHERE %s=%s", m_strTable.GetString(), strSet.GetString(),
                      m_strCodeField.GetString(), SqlQuote(m_strKey).GetString());
    }
    return ExecuteSQL(strSql);
}
