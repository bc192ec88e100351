/*
 * Gives each test its own temporary folder, made in the constructor and removed with its contents
 * by the destructor, which ignores removal errors.
 */
#include "GraphicsTest.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

GraphicsTest::GraphicsTest()
{
    // mkdtemp replaces the six X in place, so the string then holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "fabgfxXXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    m_strDir = pattern;
}

GraphicsTest::~GraphicsTest()
{
    std::error_code ec;
    std::filesystem::remove_all(m_strDir, ec);
}
