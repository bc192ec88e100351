// What the record-list library lends the main window (CNamedActions): the
// six detail lists under their commands, and the views the main window
// opens by class name (the data-sheet list, the plain list a data sheet
// opens in, the column tree view). The program's start-up calls it once.
#pragma once

void RegisterListActions();
