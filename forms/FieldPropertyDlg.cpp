// The field property dialog.
#include "forms/FieldPropertyDlg.h"

#include "common/LanguageTable.h"
#include "forms/DbObject.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/ui/FieldPropertyResource.h"

namespace
{

// Carries the settings of one field object into the dialog's members, on to the controls, and
// back. LoadFrom comes before the dialog is shown, OnInitDialog fills the type list,
// DoDataExchange moves values between members and controls, and SaveTo writes the members to an
// object afterwards. Types are tied together by position: a name's index here is its DbFieldType
// code, so "Number" is 0 and "Double" is 11. A new type therefore needs its name at the matching
// index and a larger kFieldTypeCount.
const char* const kTypeNames[kFieldTypeCount] = {"Number", "BOOL",    "String",     "Date",
                                                 "Binary", "Money",   "TotalMoney", "3State",
                                                 "Image",  "CurDate", "Notes",      "Double"};

} // namespace

// The array is static and has no end marker, so callers bound their loop by kFieldTypeCount and
// free nothing.
const char* const* FieldTypeNames()
{
    return kTypeNames;
}

CFieldPropertyDlg::CFieldPropertyDlg(CWnd* pParent) : CDialog(IDD_FIELD_PROPERTY, pParent) {}

// A new setting has to be added here, in SaveTo and in DoDataExchange alike; left out of one, it
// is lost on the way.
void CFieldPropertyDlg::LoadFrom(const CDbObject& obj)
{
    m_nID = obj.ID;
    m_strCaption = obj.Caption;
    // Taken as a name, not as the class pointer, and "" when the object has no class.
    m_strClassName = obj.GetClassName();
    m_nFieldType = obj.FieldType;
    m_strFieldName = obj.FieldName;
    m_nLayoutAlign = obj.LayoutAlign;
    m_strDefFieldValue = obj.DefFieldValue;
    m_strFont1 = obj.Font1;
    m_strFont2 = obj.Font2;
    m_nBg1 = obj.bg1;
    m_nBg2 = obj.bg2;
    m_nExtWidth = obj.ExtWidth;
    m_nExtHeight = obj.ExtHeight;
    m_bStatic = obj.bStatic;
    m_bObjWnd = obj.bObjWnd;
    m_nTabGroup = obj.nTabGroup;
    m_nTabGroupIndex = obj.nTabGroupIndex;
    m_nBorderType = obj.BorderType;
    m_strX1 = obj.X1;
    m_strY1 = obj.Y1;
    m_strW1 = obj.W1;
    m_strH1 = obj.H1;
    m_strX2 = obj.X2;
    m_strY2 = obj.Y2;
    m_strW2 = obj.W2;
    m_strH2 = obj.H2;
}

// Only data members are assigned; nothing here moves, recreates or redraws the object's windows.
void CFieldPropertyDlg::SaveTo(CDbObject& obj) const
{
    obj.ID = m_nID;
    obj.Caption = m_strCaption;
    obj.FieldType = m_nFieldType;
    obj.FieldName = m_strFieldName;
    obj.LayoutAlign = m_nLayoutAlign;
    obj.DefFieldValue = m_strDefFieldValue;
    obj.Font1 = m_strFont1;
    obj.Font2 = m_strFont2;
    obj.bg1 = m_nBg1;
    obj.bg2 = m_nBg2;
    obj.ExtWidth = m_nExtWidth;
    obj.ExtHeight = m_nExtHeight;
    obj.bStatic = m_bStatic;
    obj.bObjWnd = m_bObjWnd;
    obj.nTabGroup = m_nTabGroup;
    obj.nTabGroupIndex = m_nTabGroupIndex;
    obj.BorderType = m_nBorderType;
    obj.X1 = m_strX1;
    obj.Y1 = m_strY1;
    obj.W1 = m_strW1;
    obj.H1 = m_strH1;
    obj.X2 = m_strX2;
    obj.Y2 = m_strY2;
    obj.W2 = m_strW2;
    obj.H2 = m_strH2;
}

BOOL CFieldPropertyDlg::OnInitDialog()
{
    // The list is filled before the values go in, so that the type's
    // position can be selected.
    SendDlgItemMessage(IDC_FP_FIELDTYPE, CB_RESETCONTENT);
    // Strings are added in code order and must stay in it: a combo box with the sort style would
    // reorder them, and positions would no longer be codes.
    for (const char* pszName : kTypeNames)
    {
        const CString strName = TranslateText(pszName);
        SendDlgItemMessage(IDC_FP_FIELDTYPE, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(strName.GetString()));
    }
    // Called last because the base class sends the members to the controls; type 3 then selects
    // the fourth entry, "Date".
    return CDialog::OnInitDialog();
}

void CFieldPropertyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The chosen position is the type code; it is taken first.
    DDX_CBIndex(pDX, IDC_FP_FIELDTYPE, m_nFieldType);
    DDX_Text(pDX, IDC_FP_ID, m_nID);
    DDX_Text(pDX, IDC_FP_CAPTION, m_strCaption);
    DDX_Text(pDX, IDC_FP_CLASS, m_strClassName);
    DDX_Text(pDX, IDC_FP_FIELDNAME, m_strFieldName);
    DDX_Text(pDX, IDC_FP_ALIGN, m_nLayoutAlign);
    DDX_Text(pDX, IDC_FP_DEFVALUE, m_strDefFieldValue);
    DDX_Text(pDX, IDC_FP_FONT1, m_strFont1);
    DDX_Text(pDX, IDC_FP_FONT2, m_strFont2);
    DDX_Text(pDX, IDC_FP_BG1, m_nBg1);
    DDX_Text(pDX, IDC_FP_BG2, m_nBg2);
    DDX_Text(pDX, IDC_FP_EXTWIDTH, m_nExtWidth);
    DDX_Text(pDX, IDC_FP_EXTHEIGHT, m_nExtHeight);
    // The two flags are exchanged as numbers in text, not as check boxes.
    DDX_Text(pDX, IDC_FP_STATIC, m_bStatic);
    DDX_Text(pDX, IDC_FP_OBJWND, m_bObjWnd);
    DDX_Text(pDX, IDC_FP_TABGROUP, m_nTabGroup);
    DDX_Text(pDX, IDC_FP_GROUPINDEX, m_nTabGroupIndex);
    DDX_Text(pDX, IDC_FP_BORDER, m_nBorderType);
    // Positions and sizes stay text throughout, so what was typed reaches the object without being
    // parsed here.
    DDX_Text(pDX, IDC_FP_X1, m_strX1);
    DDX_Text(pDX, IDC_FP_Y1, m_strY1);
    DDX_Text(pDX, IDC_FP_W1, m_strW1);
    DDX_Text(pDX, IDC_FP_H1, m_strH1);
    DDX_Text(pDX, IDC_FP_X2, m_strX2);
    DDX_Text(pDX, IDC_FP_Y2, m_strY2);
    DDX_Text(pDX, IDC_FP_W2, m_strW2);
    DDX_Text(pDX, IDC_FP_H2, m_strH2);
    DDX_Text(pDX, IDC_FP_FUNCTION, m_strFunction);
}
