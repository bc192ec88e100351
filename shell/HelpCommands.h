// The Help menu's commands that run the windows of this folder, for the
// main window and the application object to call: the About box, the tip
// of the day (on the command and at start-up), the version check (on the
// command and at start-up), the product-info window and the sample data.
#pragma once

class CCommandLineInfo;

// The About box, without the dialog skin while it is shown.
void RunAboutBox();
// The tip of the day, shown.
void RunTipOfTheDay();
// At start-up: the tip dialog is made (which moves on by one tip) and shown
// when its start-up switch is on, unless the command line asks for no logo
// (an embedded or automated start).
void ShowTipAtStartupIfWanted(const CCommandLineInfo& cmdInfo);
// The check on the command, with its result told.
void RunCheckNewVersion();
// The check at start-up when "CheckNewVersion" of "Options" is not 0; its
// result is not shown.
void RunCheckNewVersionOnStart();
// The product-info movie when UI/index.swf is there; otherwise says that
// the tutorial is missing (string-table entry nMissingTextId).
void RunProductInfo(unsigned nMissingTextId);
// The "Add Test Data" dialog on the open account.
void RunAddTestData();
