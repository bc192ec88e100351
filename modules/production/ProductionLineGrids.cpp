// The material-return and produce-return line grids.
#include "modules/production/ProductionLineGrids.h"

namespace
{

CStockLineGridKind ReturnMaterialLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = 35;
    return k;
}

CStockLineGridKind ProduceReturnLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = 49;
    k.bProductionCodes = false;
    k.bTrailingBlank = true;
    return k;
}

} // namespace

IMPLEMENT_DYNCREATE(CRetMateDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CRetMateDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CRetMateDtlGrid::CRetMateDtlGrid() : CStockLineGrid(ReturnMaterialLines()) {}

IMPLEMENT_DYNCREATE(CProduceRetDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CProduceRetDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CProduceRetDtlGrid::CProduceRetDtlGrid() : CStockLineGrid(ProduceReturnLines()) {}
