// The one place where the main program registers, at start-up, the actions
// that other libraries lend to the main window (CNamedActions): each
// library that owns a main-window command or a step around a view offers
// a registration function, and RegisterMainActions calls them all. Until a
// library's function is called here, its commands stay greyed.
#pragma once

void RegisterMainActions();
