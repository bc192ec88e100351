// The production page editors: take material (kind 128), return material
// (256) and produce return (512), each an InOut page with its line grid as
// sub page 0 and, in the default header, its two stocks and the produce
// order. Each carries its kind's page-kind number and check routine, so
// Check and Uncheck work in an editor opened without its list.
#pragma once

#include "modules/production/ProductionPageKinds.h"
#include "pages/BasicInOutDlg.h"

class CProductionPageDlg : public CBasicInOutDlg
{
    DECLARE_DYNAMIC(CProductionPageDlg)
public:
    void CreateHeadCtrls() override;
    void InitTypeCode() override { SetTypeCode(m_kind.nTypeCode); }
    // A page-kind row read by title keeps the kind's routine when it names
    // none.
    void OnPageKind(const CString& strTitle) override;

    const CProductionPageKind& GetKind() const { return m_kind; }

protected:
    explicit CProductionPageDlg(const CProductionPageKind& kind);

    // An order picked in the header (control 257) fills nothing and keeps
    // the lines as they stand: neither its change report nor its notice
    // reloads the page.
    afx_msg LRESULT OnLookupChanged(WPARAM, LPARAM) { return 0; }
    afx_msg void OnOrderNotify(NMHDR*, LRESULT* pResult)
    {
        if (pResult) *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    const CProductionPageKind& m_kind;
};

class CTakeMateDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CTakeMateDlg)
public:
    CTakeMateDlg();
};

class CReturnMateDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CReturnMateDlg)
public:
    CReturnMateDlg();
};

class CProduceRetDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CProduceRetDlg)
public:
    CProduceRetDlg();
};
