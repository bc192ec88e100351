// A fixture for the drawing classes: the headless host and a temporary
// folder of the test's own.
#pragma once

#include "platform/host/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

class GraphicsTest : public ::testing::Test
{
protected:
    GraphicsTest();
    ~GraphicsTest() override;

    std::string PathIn(const char* pszName) const { return m_strDir + "/" + pszName; }

    HeadlessHost m_host;
    std::string m_strDir;
};
