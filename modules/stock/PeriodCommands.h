// The period commands of the main window: Start the system, Unstart the
// system and End Month, each running one CSysPeriod for the length of the
// command. The main window rebuilds its menus after Start and Unstart.
#pragma once

// The command ids the main window's command table carries them under.
constexpr unsigned kSysStartCommand = 41935;
constexpr unsigned kSysUnstartCommand = 41936;
constexpr unsigned kSysEndMonthCommand = 41937;

// 1 when the command changed the account, 0 when declined or failed.
int OnSysStart();
int OnSysUnstart();
int OnSysEndMonth();

// Registers the three commands as named actions.
void RegisterPeriodCommands();
