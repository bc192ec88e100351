// The names under which libraries register the steps the main window runs
// around the views it opens (CNamedActions). Commands with their own id
// are registered under the id instead.
#pragma once

// int(): rebuilds the work table of the on-hand totals over all stocks;
// non-zero when the table was made (the totals list opens only then).
#define kBuildOnHandTotalAll "BuildOnHandTotalAll"
// int(): the same for the on-hand totals per stock.
#define kBuildOnHandTotal "BuildOnHandTotal"
// Fills the business tree in args.pView with every sale order (empty code).
#define kFillBusinessTree "CBusinessTreeView::FillTree"
// Fills the product-request tree in args.pView with every request.
#define kShowProdRequestTree "CBOMView::ShowProdRequestTree"
// Adds the bill-of-materials tree of material args.strCode for quantity
// args.dQty to the tree in args.pView (a CBOMView): its components with
// args.nFlag 0, the products that use it with args.nFlag 1.
#define kShowBomTree "CBOMView::ShowBomTree"
// Opens the data-input page of args.strTitle on args.strCode (a new record
// when args.bHasCode is FALSE).
#define kOpenFormTemplateView "OpenFormTemplateView"
// Recomputes and shows the receivable statement in args.pView (a
// CRevAccList opened on args.strCode) for the range of its work-table row.
#define kCalcRevAccList "CRevAccList::CalcAccList"
// The same for the payable statement in a CPayAccList.
#define kCalcPayAccList "CPayAccList::CalcAccList"
