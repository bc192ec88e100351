// The lists of the production pages: take material, return material,
// produce return, produce in and add material. Each shows only its kind, opens its
// kind's editor and checks through its kind's routine.
#pragma once

#include "modules/production/ProductionPageKinds.h"
#include "pages/BasicInOutDlg.h"

class CProductionPageView : public CBasicInOutView
{
    DECLARE_DYNAMIC(CProductionPageView)
public:
    const PageKind& GetKind() const { return *GetPageKind(); }

protected:
    explicit CProductionPageView(const PageKind& kind);
};

class CTakeMate : public CProductionPageView
{
    DECLARE_DYNCREATE(CTakeMate)
public:
    CTakeMate();
};

class CReturnMate : public CProductionPageView
{
    DECLARE_DYNCREATE(CReturnMate)
public:
    CReturnMate();
};

class CProduceRetView : public CProductionPageView
{
    DECLARE_DYNCREATE(CProduceRetView)
public:
    CProduceRetView();
};

class CProduceInView : public CProductionPageView
{
    DECLARE_DYNCREATE(CProduceInView)
public:
    CProduceInView();
};

class CAddMate : public CProductionPageView
{
    DECLARE_DYNCREATE(CAddMate)
public:
    CAddMate();
};
