/*
 * Binds each purchase stock list class to its page-kind row; the rest of the behaviour is left to
 * CBasicInOutView.
 */
#include "modules/purchasing/PurcInOutViews.h"

#include "modules/purchasing/PurcInOutKinds.h"

IMPLEMENT_DYNCREATE(CPurcInView, CBasicInOutView)
CPurcInView::CPurcInView() : CBasicInOutView(PurcInKind()) {}

IMPLEMENT_DYNCREATE(CPurcRetOut, CBasicInOutView)
CPurcRetOut::CPurcRetOut() : CBasicInOutView(PurcRetOutKind()) {}

IMPLEMENT_DYNCREATE(CPurcQuickView, CBasicInOutView)
CPurcQuickView::CPurcQuickView() : CBasicInOutView(PurcQuickKind()) {}
