// The folders of TestPaths.h. FAB_TEST_SOURCE_ROOT and FAB_TEST_BUILD_ROOT
// are set for this file only (testing/paths/CMakeLists.txt).
#include "testing/paths/TestPaths.h"

const char* TestSourceRoot()
{
    return FAB_TEST_SOURCE_ROOT;
}

const char* TestProgramFolder()
{
    return FAB_TEST_BUILD_ROOT "/bin/";
}

const char* TestLangResources()
{
    return FAB_TEST_SOURCE_ROOT "/resources/langs/";
}

std::string TestSourcePath(std::string_view relative)
{
    return std::string(FAB_TEST_SOURCE_ROOT "/") + std::string(relative);
}

std::string TestBuildPath(std::string_view relative)
{
    return std::string(FAB_TEST_BUILD_ROOT "/") + std::string(relative);
}
