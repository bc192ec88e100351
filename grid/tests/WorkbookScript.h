// Runs grid/tests/fixtures/workbooks.py, the workbook tests' independent
// maker and reader of workbooks (xlwt, openpyxl), and gives its output.
#pragma once

#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Debian's interpreter, where python3-xlwt and python3-openpyxl live.
inline constexpr char kWorkbookPython[] = "/usr/bin/python3";

// The script's standard output for the arguments (already quoted).
inline std::string RunWorkbookScript(const std::string& args)
{
    const std::string command = std::string(kWorkbookPython) + " '" +
                                TestSourcePath("grid/tests/fixtures/workbooks.py") + "' " + args +
                                " 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
}
