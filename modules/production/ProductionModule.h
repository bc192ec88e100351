// The start-up of the production module: its editors, lists, line grids
// and lookups join the runtime classes the main window, the forms and the
// designed grids create by name.
#pragma once

void RegisterProductionModule();
