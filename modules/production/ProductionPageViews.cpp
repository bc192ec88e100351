// The production page lists.
#include "modules/production/ProductionPageViews.h"

#include "common/LanguageTable.h"
#include "forms/DataInputViewEx.h"
#include "grid/DLDBGrid.h"

IMPLEMENT_DYNAMIC(CProductionPageView, CBasicInOutView)

CProductionPageView::CProductionPageView(const CProductionPageKind& kind) : m_kind(kind)
{
    SetAllowmentNo(kind.nModuleID);
}

int CProductionPageView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return m_kind.pfnCheck(lpszTable, strCode, nFlag);
}

void CProductionPageView::SetupList()
{
    CBasicInOutView::SetupList();
    CDLDBGrid& g = *m_pGrid;
    for (const CProductionListColumn& c : m_kind.columns)
        g.AddField(c.pszField, TranslateText(c.pszCaption), c.nType, c.nWidth, c.nAlign, "", 0, 0,
                   0, nullptr, "");
    g.AddKeyField(g.GetFieldIndex("Code"));
}

const CRuntimeClass* CProductionPageView::InitPageType()
{
    m_pGrid->SetTitle(m_kind.pszListTitle);
    m_sTypeField = "TypeCode";
    SetTypeValue(m_kind.nTypeCode, FALSE);
    return GetRuntimeClassByName(m_kind.pszEditor);
}

IMPLEMENT_DYNCREATE(CTakeMate, CProductionPageView)
CTakeMate::CTakeMate() : CProductionPageView(TakeMateKind()) {}

IMPLEMENT_DYNCREATE(CReturnMate, CProductionPageView)
CReturnMate::CReturnMate() : CProductionPageView(ReturnMateKind()) {}

IMPLEMENT_DYNCREATE(CProduceRetView, CProductionPageView)
CProduceRetView::CProduceRetView() : CProductionPageView(ProduceRetKind()) {}

IMPLEMENT_DYNCREATE(CProduceInView, CProductionPageView)
CProduceInView::CProduceInView() : CProductionPageView(ProduceInKind()) {}

IMPLEMENT_DYNCREATE(CAddMate, CProductionPageView)
CAddMate::CAddMate() : CProductionPageView(AddMateKind()) {}
