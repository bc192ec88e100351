/*
 * Hands each list its kind's row through the CBasicInOutView constructor, so a view made by
 * CreateObject, which passes no arguments, still gets its kind.
 */
#include "modules/sales/SaleInOutViews.h"

#include "modules/sales/SaleInOutKinds.h"

IMPLEMENT_DYNCREATE(CSaleOutView, CBasicInOutView)
CSaleOutView::CSaleOutView() : CBasicInOutView(SaleOutKind()) {}

IMPLEMENT_DYNCREATE(CSaleRetIn, CBasicInOutView)
CSaleRetIn::CSaleRetIn() : CBasicInOutView(SaleRetInKind()) {}

IMPLEMENT_DYNCREATE(CSaleQuickView, CBasicInOutView)
CSaleQuickView::CSaleQuickView() : CBasicInOutView(SaleQuickKind()) {}
