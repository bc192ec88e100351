// The start-up of the stock module: its editors, lists and line grids join
// the runtime classes the main window and the forms create by name, and the
// period commands join the main window's named actions.
#pragma once

void RegisterStockModule();
