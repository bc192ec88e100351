// CBasicPurcDlg: the common editor of the pages kept in Purc with their
// lines in PurcDtl (enquiries, orders and returns, told apart by TypeCode);
// the purchase twin of the sale editor. Without a stored layout it shows
// the supplier's address block, the ship-to block, the pay terms, the
// read-only total (265), the notes and the detail grid (201). Picking a
// supplier copies the supplier's address into both blocks, the supplier's
// own contact as the ship contact and the first contact person as the
// contact; a code change moves the page's supplier returns and lines to
// the new code inside the save's transaction.
//
// CBasicPurcView: the common list of the Purc pages, with the names of the
// supplier and the employee beside each page. A user without the right to
// see all pages of the kind sees only his or her own.
#pragma once

#include "forms/PageDataInputView.h"
#include "pages/BasicPageViewEx.h"

// The header fields the purchase editor itself reads.
constexpr UINT kPurcSupplierCtrlId = 253;
constexpr UINT kPurcDetailGridId = 201;
constexpr UINT kPurcTotalCtrlId = 265;

class CBasicPurcDlg : public CPageDataInputViewEx
{
    DECLARE_DYNCREATE(CBasicPurcDlg)
public:
    CBasicPurcDlg();

    // The supplier returns and the lines follow the page to its new code;
    // FALSE (the save rolls back) when either statement fails.
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
    void CreateHeadCtrls() override;
    void OnSubGridChanged() override { UpdateTotal(); }

    // The detail grid's total of column 0 into field 265, and into the
    // page's Total when the page has a code.
    virtual void UpdateTotal();
    // The concrete editor sets its type number (SetTypeCode); nothing here.
    virtual void InitTypeCode() {}
    virtual int OnCreatePage(LPCREATESTRUCT lpCreateStruct);
    // The detail grid is the layout's field 201; nothing is made here.
    virtual int CreateDetailGrid() { return 0; }
    // Copies the picked supplier's address and contacts into the header and
    // requeries the sub pages; an unknown supplier changes nothing.
    virtual void FillPartner();

    // The page's Total from its lines (every page for an empty code).
    static int RecomputePurcTotal(const CString& strPageCode);
    // The supplier's address and contacts into the stored page.
    static int CopySuppContactToPurc(const CString& strPageCode, const CString& strSuppCode);

protected:
    void RequerySubPages();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnLookupChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CBasicPurcView : public CBasicPageViewEx
{
    DECLARE_DYNCREATE(CBasicPurcView)
public:
    void SetupList() override;
};
