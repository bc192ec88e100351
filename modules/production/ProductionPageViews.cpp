// The production page lists.
#include "modules/production/ProductionPageViews.h"

#include "common/LanguageTable.h"
#include "forms/DataInputViewEx.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"

// Ties each production list class to its page kind: a default constructor passes the kind's row to
// the common base, which hands it on to CBasicInOutView. IMPLEMENT_DYNCREATE lets the lists be
// created by run-time class, while the base is only IMPLEMENT_DYNAMIC, since its constructor needs
// a kind.
IMPLEMENT_DYNAMIC(CProductionPageView, CBasicInOutView)

CProductionPageView::CProductionPageView(const PageKind& kind) : CBasicInOutView(kind) {}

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
