// The start-up of the purchasing module: its editors, line grid, lists and
// lookups join the runtime classes the main window, the forms and the
// other modules create by name.
#pragma once

void RegisterPurchasingModule();
