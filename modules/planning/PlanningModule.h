// The start-up of the planning module: its views, editor and grids join
// the runtime classes the main window and the forms create by name, and it
// lends the main window the request and BOM tree fills of CBOMView and the
// two generation commands: 140 (produce plans from the product requests
// stored without an order) and 141 (purchase orders from the recomputed
// material requests). After either the main window's active view is
// initialised again.
#pragma once

// The main-window commands the module registers.
constexpr unsigned kGenProducePlansCommand = 140;
constexpr unsigned kGenPurchaseOrdersCommand = 141;

void RegisterPlanningModule();
