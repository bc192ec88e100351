// The named actions the planning module lends the main window: the two
// generation commands and the request and BOM tree fills of CBOMView. Each
// takes the main window's arguments and returns 1 when it ran, 0 when the
// view it needs is not the one given.
#pragma once

struct NamedActionArgs;

// 140: produce plans from the product requests stored without an order;
// without such a request the user is told how plans are made. The main
// window's active view is initialised again after.
int GenProducePlans(const NamedActionArgs& args);
// 141: purchase orders from the recomputed material requests, then the
// active view is initialised again.
int GenPurchaseOrders(const NamedActionArgs& args);
// The product request tree of the order args.strCode in the CBOMView
// args.pView.
int ShowProdRequestTree(const NamedActionArgs& args);
// The BOM tree of the material args.strCode for args.dQty in the CBOMView
// args.pView, expanded when args.nFlag is set.
int ShowBomTree(const NamedActionArgs& args);
