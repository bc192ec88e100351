#include "shell/MainActions.h"

void RegisterMainActions()
{
    // Each library's registration function is called here as the library
    // joins the program.
}
