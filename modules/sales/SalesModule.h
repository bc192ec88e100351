// The start-up of the sales module: its editors, lists and grids join the runtime classes the
// forms create by name, and its main-window commands their actions.
#pragma once

void RegisterSalesModule();
