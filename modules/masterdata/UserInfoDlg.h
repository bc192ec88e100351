// CUserInfoDlg: the own company's details (name, telephones, fax, address,
// post code, registration and tax numbers, bank, owner, and in the stored
// layout the region and the logo) on the account's one settings row, the
// UserInfo row "1". The page saves only the fields of its form, never makes
// another row, and the main window keeps one of it.
#pragma once

#include "forms/MultiMainSubView.h"

class CUserInfoDlg : public CMultiMainSubViewEx
{
    DECLARE_DYNCREATE(CUserInfoDlg)
public:
    CUserInfoDlg();

    // The code of the settings row.
    static constexpr const char* kRowCode = "1";

    // Without a stored layout: twelve fields, without region and logo.
    void CreateHeadCtrls() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // New (41007) is never offered.
    afx_msg void DisableCommandUI(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
