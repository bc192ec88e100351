// The text of a printed PDF file as pdftotext lays it out (-layout), for
// the print tests that look for codes and names on the printed pages. The
// text file is written beside the PDF file (its name with ".txt" added);
// a failed conversion fails the test and gives an empty text.
#pragma once

#include "PrintTestSupport.h"

#include <gtest/gtest.h>

#include <string>

inline std::string PdfText(const std::string& strPdfPath)
{
    const std::string strTextPath = strPdfPath + ".txt";
    EXPECT_EQ(printtest::RunProgram({"pdftotext", "-layout", strPdfPath, strTextPath}), 0)
        << strPdfPath;
    return printtest::ReadFile(strTextPath);
}
