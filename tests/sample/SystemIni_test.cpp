// System.ini as the game reads it: keys up to "=", values up to a space, tab or "/", lines
// without "=" ignored, and the "Exit" line at the end.
#include "tools/samplegen/SystemIni.h"
#include <gtest/gtest.h>
#include <map>
#include <sstream>

TEST(SystemIni, PlaysInAWindowWithDirect3D)
{
    std::istringstream in(MakeSystemIni());
    std::map<std::string, std::string> values;
    std::string line;
    bool exited = false;
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty()) << "every line ends with CRLF";
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        if (line == "Exit") { exited = true; break; }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        ASSERT_EQ(line.find("//"), std::string::npos) << "a comment with '=' would be read as a key: " << line;
        std::string value = line.substr(eq + 1);
        value = value.substr(0, value.find_first_of(" \t/"));
        values[line.substr(0, eq)] = value;
    }
    EXPECT_TRUE(exited);
    const std::map<std::string, std::string> expected = {
        { "Direct3D", "1" }, { "WindowMode", "1" }, { "Bpp", "0" }, { "VSync", "2" }, { "D3D_FontCache", "0" },
        { "DD_FontCache", "1" }, { "DD_VideoStretch", "0" }, { "ShowFps", "0" }, { "FreeStage", "" },
    };
    EXPECT_EQ(values, expected);
}
