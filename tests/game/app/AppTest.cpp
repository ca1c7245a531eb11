// Test entry of the application-layer tests.
#include "tests/game/app/AppTest.h"
#include "tests/game/app/GameRun.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

// Sets up GoogleTest and the sample folder before running the tests.
std::string g_strSampleFolder;

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    RegisterClosingTest();
    // InitGoogleTest has already removed its own flags from argv.
    if (argc > 1) g_strSampleFolder = ToWindowsPath(argv[argc - 1]);
    return RUN_ALL_TESTS();
}
