// Test entry: the last argument names the generated sample project (a Linux path from ctest).
#include "tests/sample/SampleTestMain.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

std::string g_strSampleFolder;

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_strSampleFolder = ToWindowsPath(argv[argc - 1]);
    return RUN_ALL_TESTS();
}
