// The start-up of the finance module: its editors, detail grids and lists
// join the runtime classes the main window and the forms create by name.
#pragma once

void RegisterFinanceModule();
