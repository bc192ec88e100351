// The period commands.
#include "modules/stock/PeriodCommands.h"

#include "common/business/SysPeriod.h"
#include "ui/frames/NamedActions.h"

// Each command builds its own CSysPeriod on the stack and hands that object's result back
// unchanged.
int OnSysStart()
{
    CSysPeriod period;
    return period.SysStart();
}

int OnSysUnstart()
{
    CSysPeriod period;
    return period.SysUnstart();
}

int OnSysEndMonth()
{
    CSysPeriod period;
    return period.SysEndMonth();
}

// The lambdas only adapt the signature: they ignore the action's arguments and return the
// command's own 0 or 1.
void RegisterPeriodCommands()
{
    CNamedActions::Register(kSysStartCommand, [](const NamedActionArgs&) { return OnSysStart(); });
    CNamedActions::Register(kSysUnstartCommand,
                            [](const NamedActionArgs&) { return OnSysUnstart(); });
    CNamedActions::Register(kSysEndMonthCommand,
                            [](const NamedActionArgs&) { return OnSysEndMonth(); });
}
