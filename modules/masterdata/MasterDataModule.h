// The start-up of the master data module: its lists, pages and lookup
// combos join the runtime classes the main window and the forms create by
// name.
#pragma once

void RegisterMasterDataModule();
