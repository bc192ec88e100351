/*
 * Binds a form engine page to one fixed row of the UserInfo table and supplies a header for
 * accounts that store no layout. The constructor gives the base class the table, title and rights
 * byte. OnCreate then names the key field, lets the base class build the window and selects the
 * row. CreateHeadCtrls turns the constant field table into page objects.
 */
#include "modules/masterdata/UserInfoDlg.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "platform/win/framework/CmdUI.h"
#include "ui/controls/PrintEdit.h"

IMPLEMENT_DYNCREATE(CUserInfoDlg, CMultiMainSubViewEx)

BEGIN_MESSAGE_MAP(CUserInfoDlg, CMultiMainSubViewEx)
ON_WM_CREATE()
ON_UPDATE_COMMAND_UI(kCmdNewRecord, DisableCommandUI)
END_MESSAGE_MAP()

namespace
{

// One field of the default header, in pixels of an 800 x 560 page: caption
// at (x1, y1) w1 x h1, control at (x2, y2) 205 x 16 unless said.
struct UserInfoField
{
    int nID;
    const char* pszCaption;
    const char* pszField;
    int x1, y1, w1, h1;
    int x2, y2, w2, h2;
    // Passed for two neighbouring arguments of AddDbObject; the Code entry alone has 0 here.
    int bShown;
    // The Code entry's default is "1", the same code as kRowCode; the other entries leave it
    // empty.
    const char* pszDefault;
};

constexpr UserInfoField kUserInfoFields[] = {
    {248, "编号", "Code", 171, 54, 40, 18, 207, 54, 138, 18, 0, "1"},
    {251, "Name", "Name", 197, 82, 68, 15, 197, 104, 205, 16, 1, ""},
    {252, "Tel1", "Tel1", 197, 128, 50, 15, 197, 147, 205, 16, 1, ""},
    {253, "Tel2", "Tel2", 197, 166, 50, 15, 197, 186, 205, 16, 1, ""},
    {254, "Fax", "Fax", 197, 206, 33, 15, 197, 223, 205, 16, 1, ""},
    {255, "Address", "Address", 425, 82, 33, 15, 425, 104, 205, 16, 1, ""},
    {256, "Post", "Post", 425, 128, 33, 15, 425, 147, 205, 16, 1, ""},
    {257, "Reg No", "CompNo", 425, 206, 85, 15, 425, 223, 205, 16, 1, ""},
    {258, "Bank", "Bank", 425, 247, 68, 15, 425, 266, 205, 16, 1, ""},
    {259, "Bank No", "BankNo", 425, 285, 33, 15, 425, 302, 205, 16, 1, ""},
    {260, "Tax No", "TaxNo", 425, 321, 33, 15, 425, 339, 205, 16, 1, ""},
    {353, "Owner", "CompOwner", 425, 166, 68, 15, 425, 186, 205, 16, 1, ""}};

} // namespace

CUserInfoDlg::CUserInfoDlg()
{
    m_strTableName = "UserInfo";
    m_strFormTitle = "User Basic Info";
    m_nRightsByte = RightsByte::SystemSetup;
}

int CUserInfoDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Set before the base class creates the page, so the key name is already in place while that
    // code runs.
    SetKeyFieldName("Code");
    if (CMultiMainSubViewEx::OnCreate(lpCreateStruct) == -1) return -1;
    // Reached only when the creation succeeded; a -1 has already left the handler, which makes
    // Windows give up the window.
    SetCode(kRowCode, FALSE);
    SetWindowText(TranslateText(m_strFormTitle));
    return 0;
}

void CUserInfoDlg::DisableCommandUI(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CUserInfoDlg::CreateHeadCtrls()
{
    CMultiMainSubViewEx::CreateHeadCtrls();
    // AddDbObject takes widths and heights as text, so 205 is handed over as "205".
    auto size = [](int n)
    {
        CString str;
        str.Format("%d", n);
        return str;
    };
    // Positions are converted to percentages of the page, while sizes stay the plain pixel numbers
    // of the table.
    for (const UserInfoField& f : kUserInfoFields)
        AddDbObject(RUNTIME_CLASS(CPrintEdit), f.nID, f.pszCaption, f.pszField, kFieldString, 1,
                    PixelToPercentX(f.x1), PixelToPercentY(f.y1), size(f.w1), size(f.h1),
                    PixelToPercentX(f.x2), PixelToPercentY(f.y2), size(f.w2), size(f.h2), f.bShown,
                    f.bShown, f.pszDefault, "", "", 0, 0, -1, -1);
}
