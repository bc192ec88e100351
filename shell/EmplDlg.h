// CEmplDlg: the employee page ("Employee Allowment"). It edits one row of
// Empl: code, name, password, notes and the two rights blocks. The rights
// are shown in four relation grids (System, Basic, Pages, Stock) laid out
// as RightsLayout describes; before every save the grids are written back
// into the blocks, so a byte or bit without a cell is always stored as 0.
//
// Passwords are stored only as EncodePassword's text. The typed password is
// encoded for a new record, or when the Password or Confirm edit was changed
// since the load, and only after it was compared with the confirmation; an
// unchanged page leaves the stored hash alone. When the save is refused
// after the encoding, the edits get the typed texts back, so a repeated save
// encodes what the user typed and never a hash.
#pragma once

#include "forms/DataInputViewExEx.h"
#include "shell/RightsLayout.h"

#include <array>
#include <vector>

class CRelationGridCtrl;

class CEmplDlg : public CDataInputViewExEx
{
    DECLARE_DYNCREATE(CEmplDlg)
public:
    CEmplDlg();

    // Field ids of the page.
    static constexpr int kCodeId = 248;
    static constexpr int kTypeId = 249;
    static constexpr int kNameId = 251;
    static constexpr int kPasswordId = 252;
    static constexpr int kConfirmId = 253;
    static constexpr int kAllowmentId = 254;
    static constexpr int kNotesId = 255;
    static constexpr int kActiveId = 256;
    static constexpr int kStockAllowmentId = 257;
    static constexpr int kSystemGridId = 500;
    static constexpr int kBasicGridId = 501;
    static constexpr int kPagesGridId = 502;
    static constexpr int kStockGridId = 503;
    static constexpr UINT kAllRightsCmd = 600;
    static constexpr UINT kClearRightsCmd = 601;

    // Overrides of the form engine.
    void OnInitialUpdate() override;
    void OnRecordLoaded() override;
    void UpdateCodeFromKeyField() override;
    BOOL SaveRecord() override;
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
    int LoadRecord(const CString& strCode) override;
    void CreateHeadCtrls() override;

    // Sets the page's type value ("0"); called when the window is made.
    virtual void InitTypeValue();
    // Rewrites EmplCode from the old to the new code in every table that
    // records an employee; each statement's result is ignored.
    virtual void RenameEmplCode(const CString& strNewCode, const CString& strOldCode);

    // Fills the grids that are still empty with their rows and columns, then
    // shows the working blocks. FALSE without the database application.
    BOOL BuildRightsGrids();
    // Shows the working blocks in the grids, and back.
    void RightsToGrids();
    void GridsToRights();

    // The working blocks of the shown employee.
    std::array<BYTE, RightsLayout::kAllowmentSize> m_allowment{};
    std::array<BYTE, RightsLayout::kStockAllowmentSize> m_stockAllowment{};

    CRelationGridCtrl* GetSystemGrid() const { return m_pSystemGrid; }
    CRelationGridCtrl* GetBasicGrid() const { return m_pBasicGrid; }
    CRelationGridCtrl* GetPagesGrid() const { return m_pPagesGrid; }
    CRelationGridCtrl* GetStockGrid() const { return m_pStockGrid; }

    // Commands 600 and 601.
    afx_msg void OnAllRights();
    afx_msg void OnClearRights();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Looks up the rights controls among the field objects; any may be
    // missing.
    void FindRightsCtrls();

    // The translated row labels and their bytes, parallel.
    std::vector<CString> m_labels;
    std::vector<int> m_positions;

    CDbObject* m_pPassword = nullptr;
    CDbObject* m_pConfirm = nullptr;
    CDbObject* m_pAllowment = nullptr;
    CDbObject* m_pStockAllowment = nullptr;
    CWnd* m_pAllButton = nullptr;
    CWnd* m_pClearButton = nullptr;
    CRelationGridCtrl* m_pSystemGrid = nullptr;
    CRelationGridCtrl* m_pBasicGrid = nullptr;
    CRelationGridCtrl* m_pPagesGrid = nullptr;
    CRelationGridCtrl* m_pStockGrid = nullptr;
};
