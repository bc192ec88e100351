// Choosing the host at start-up: real windows when a desktop is there,
// off-screen windows otherwise, so that the programs run on a desktop,
// under a virtual display and in tests alike.
#pragma once

#include "platform/win/wm/WindowHost.h"

#include <memory>

// Name of the environment variable that asks for the headless host ("1").
inline constexpr const char* kHeadlessEnvVar = "FABRIKON_HEADLESS";

// Makes and installs the host: the SDL host when DISPLAY or WAYLAND_DISPLAY
// is set, the headless variable does not ask otherwise, and the desktop's
// video starts; else the headless host on the real clock. The host stays
// installed until the returned object is destroyed.
std::unique_ptr<IWindowHost> AfxCreateHost();
