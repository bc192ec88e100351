// Choosing the host at start-up: real windows on a desktop or a virtual
// display, off-screen windows when the tests ask for them.
#pragma once

#include "platform/win/wm/WindowHost.h"

#include <memory>

// Name of the environment variable with which tests ask for the headless
// host ("1").
inline constexpr const char* kHeadlessEnvVar = "FABRIKON_HEADLESS";

// Makes and installs the host: the headless host on the real clock when the
// headless variable asks for it, else the SDL host when DISPLAY or
// WAYLAND_DISPLAY is set and the desktop's video starts. Null when neither
// (no display to open): the program then tells so and ends, rather than
// running invisibly. The host stays installed until the returned object is
// destroyed.
std::unique_ptr<IWindowHost> AfxCreateHost();

// The message a program without a display writes to its standard error
// before it ends with status 1: "<program>: cannot open display".
void AfxReportNoDisplay(const char* pszProgram);

// What a program says about itself on the command line, before it looks
// for a display.
struct CProgramInfo
{
    const char* pszProgram; // the name it is started by ("fabrikon")
    const char* pszVersion; // "3.6"
    const char* pszUsage;   // the arguments after the name, one line
    const char* pszAbout;   // what the program is, one line
};

// Answers "--help" (or "-h") with the usage and "--version" with the
// version on the standard output when the first argument asks for one of
// them: TRUE then, and the program ends with status 0 without opening a
// display. FALSE for any other command line.
bool AfxAnswerInfoArgs(int argc, char** argv, const CProgramInfo& info);
