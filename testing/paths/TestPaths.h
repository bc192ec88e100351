// Where the tests find their data: files of the checkout (language files,
// fixtures, saved fuzz inputs) and of the build tree (the program folder
// with the sample account and the built-in templates).
//
// The two folders are compiled into TestPaths.cpp alone. Every other test
// object is then the same whatever folder the checkout sits in, so a clone
// in another folder (as CI makes) takes it from the compiler cache that a
// build elsewhere filled.
#pragma once

#include <string>
#include <string_view>

// The checkout's folder (no trailing slash).
const char* TestSourceRoot();

// The build tree's program folder ("<build>/bin/"): the programs, the sample
// account, the language files and the built-in report templates.
const char* TestProgramFolder();

// The checkout's resources/langs/ folder, which holds the language files
// under Langs/ as the program folder does: tests that need only the texts
// use it as their program folder.
const char* TestLangResources();

// "<checkout>/<relative>".
std::string TestSourcePath(std::string_view relative);

// "<build>/<relative>".
std::string TestBuildPath(std::string_view relative);
