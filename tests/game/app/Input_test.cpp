#include "game/app/Input.h"
#include "core/Report.h"
#include "tests/game/app/GameRun.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

namespace {

// Keys and joystick states the test holds down.
std::set<int> s_Keys;
bool          s_bJoystick;
UINT          s_nJoysticks;         // while plugged in, joysticks 0 to s_nJoysticks - 1 answer, alike
JOYINFOEX     s_Joystick;
int           s_nJoystickReads;

SHORT WINAPI FakeKeyState(int key) { return s_Keys.count(key) ? (SHORT)0x8000 : 0; }
MMRESULT WINAPI FakeJoystick(UINT id, LPJOYINFOEX info)
{
    ++s_nJoystickReads;
    if (!s_bJoystick || id >= s_nJoysticks) return JOYERR_UNPLUGGED;
    *info = s_Joystick;
    return JOYERR_NOERROR;
}
// The joystick has four buttons.
MMRESULT WINAPI FakeJoystickCaps(UINT_PTR id, LPJOYCAPSA caps, UINT)
{
    if (!s_bJoystick || id >= s_nJoysticks) return JOYERR_UNPLUGGED;
    *caps = {};
    caps->wNumButtons = 4;
    return JOYERR_NOERROR;
}

// A key configuration file: the twelve entries (device, code), the entry count, the joystick
// count and the use flag.
bool SaveKeyConfig(const uint32_t (&devices)[12], const uint16_t (&codes)[12], uint32_t count, uint32_t joysticks)
{
    ByteWriter file;
    for (int i = 0; i < 12; ++i) file.U32(devices[i]).Raw(&codes[i], 2).Raw("\0\0", 2);
    file.U32(count).U32(joysticks).U32(1);
    return file.SaveTo("KeyConfig.dat");
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const InputSources sources = { FakeKeyState, FakeJoystick, FakeJoystickCaps };
        SetInputSources(&sources);
        s_Keys.clear();
        s_bJoystick = false;
        s_nJoysticks = MAX_JOYSTICKS;
        s_Joystick = {};
        s_Joystick.dwXpos = s_Joystick.dwYpos = 32767;
        s_nJoystickReads = 0;
        DefaultKeyConfig(g_KeyConfig);
        input.SetButtonMasks();
        input.SetRepeat(18, 6);
    }
    void TearDown() override
    {
        SetInputSources(nullptr);
        DefaultKeyConfig(g_KeyConfig);
    }
    void Poll()
    {
        if (g_KeyConfig.bUseConfig) input.PollConfig(1, 60);
        else input.PollFixed(0, 3, 60);
    }

    cInput input;
};

TEST_F(InputTest, FixedMappingReadsArrowsAndButtonKeys)
{
    s_Keys = { VK_LEFT, VK_RIGHT, 'Z', 'F' };
    Poll();
    EXPECT_EQ(input.m_wDirection, DIR_LEFT | DIR_RIGHT);
    EXPECT_EQ(input.m_nKeypad, 5);           // left and right cancel out
    EXPECT_EQ(input.m_wButton, 1 | 128);
    s_Keys = { VK_UP, VK_RIGHT };
    Poll();
    EXPECT_EQ(input.m_nKeypad, 3);
    EXPECT_EQ(input.m_wButton, 0);
}

TEST_F(InputTest, AJoystickButtonSuppressesTheKeyboardButtons)
{
    s_bJoystick = true;
    s_Joystick.dwButtons = 2;
    s_Joystick.dwXpos = 60000;
    s_Keys = { 'Z', VK_LEFT };
    Poll();
    EXPECT_EQ(input.m_wButton, 2);
    EXPECT_EQ(input.m_wDirection, DIR_RIGHT);    // the joystick gave a direction: the arrows are not read
    s_Joystick.dwButtons = 0;
    s_Joystick.dwXpos = 32767;
    Poll();
    EXPECT_EQ(input.m_wButton, 1);
    EXPECT_EQ(input.m_wDirection, DIR_LEFT);
}

TEST_F(InputTest, NoJoystickIsAskedForAgainOnlyEvery120Frames)
{
    s_Keys = { 'X' };
    for (int i = 0; i < 121; ++i) Poll();
    EXPECT_EQ(s_nJoystickReads, 1);
    EXPECT_EQ(input.m_wButton, 2);           // meanwhile the keyboard works
    Poll();
    EXPECT_EQ(s_nJoystickReads, 2);
}

// The game asks for an absent joystick between frames, after each frame's picture: the frame's own
// poll then asks the driver nothing, still every 121 frames, and a joystick plugged in meanwhile
// is read by the poll that follows the ask that found it.
TEST_F(InputTest, AnAbsentJoystickIsAskedForBetweenFrames)
{
    s_Keys = { VK_UP };
    for (int frame = 0; frame < 242; ++frame) {
        input.AskAbsentJoysticks(1);
        int asked = s_nJoystickReads;
        Poll();
        EXPECT_EQ(s_nJoystickReads, asked) << frame;
        EXPECT_EQ(input.m_wDirection, DIR_UP) << frame;
    }
    EXPECT_EQ(s_nJoystickReads, 2);                 // at frames 0 and 121
    s_bJoystick = true;
    s_Joystick.dwXpos = 0;
    input.AskAbsentJoysticks(1);
    Poll();
    EXPECT_EQ(input.m_wDirection, DIR_LEFT);        // the stick, no more the arrows
    EXPECT_EQ(s_nJoystickReads, 4);                 // found between frames, then read by the poll
}

// The README's example: every command on a key of the keyboard, none replaced.
TEST_F(InputTest, TheKeyConfigurationReadsLeftBeforeRightAndItsOwnKeys)
{
    TestFolder folder;
    CreateReport("Report_Game.txt");
    const uint32_t keyboard[12] = { 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8 };
    const uint16_t codes[12] = { 'J', 'L', 'I', 'K', 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F' };
    ASSERT_TRUE(SaveKeyConfig(keyboard, codes, 12, 1));
    ASSERT_TRUE(ReadKeyConfig("KeyConfig.dat", g_KeyConfig));
    EXPECT_EQ(ReadFileText("Report_Game.txt"), "");
    s_Keys = { 'J', 'L', 'X', 'F', VK_LEFT };
    Poll();
    EXPECT_EQ(input.m_wDirection, DIR_LEFT);
    EXPECT_EQ(input.m_wButton, 2 | 128);
    EXPECT_EQ(input.PollFixed(0, 3, 60), 0);  // the fixed mapping stands aside
}

// Directions on joystick 1's stick and buttons 1 and 2 on its buttons 2 and 1, the other buttons
// on keys: the stick pushed to a side presses that direction (left before right, up before down),
// the middle none. Unplugged, its entries are never down, its commands answer to their default
// keys, the other keys still work, and it is asked for again only after its countdown.
TEST_F(InputTest, TheKeyConfigurationReadsAJoysticksStickAndButtons)
{
    TestFolder folder;
    const uint32_t devices[12] = { 0, 0, 0, 0, 0, 0, KEY_DEVICE_KEYBOARD, KEY_DEVICE_KEYBOARD, KEY_DEVICE_KEYBOARD,
                                   KEY_DEVICE_KEYBOARD, KEY_DEVICE_KEYBOARD, KEY_DEVICE_KEYBOARD };
    const uint16_t codes[12] = { AXIS_LEFT, AXIS_RIGHT, AXIS_UP, AXIS_DOWN, 2, 1, 'C', 'V', 'A', 'S', 'D', 'F' };
    ASSERT_TRUE(SaveKeyConfig(devices, codes, 12, 1));
    s_bJoystick = true;                              // plugged in when the game starts
    ASSERT_TRUE(ReadKeyConfig("KeyConfig.dat", g_KeyConfig));
    struct Case {
        DWORD    x, y, buttons;
        uint16_t direction, pressed;
    } cases[] = {
        { 0, 0, 0, DIR_LEFT | DIR_UP, 0 },               { 65535, 65535, 0, DIR_RIGHT | DIR_DOWN, 0 },
        { 10000, 55535, 0, DIR_LEFT | DIR_DOWN, 0 },     { 10001, 55534, 0, 0, 0 },
        { 32767, 32767, 1, 0, 2 },                       { 32767, 32767, 2 | 4, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", buttons " << c.buttons);
        s_Joystick.dwXpos = c.x;
        s_Joystick.dwYpos = c.y;
        s_Joystick.dwButtons = c.buttons;
        Poll();
        EXPECT_EQ(input.m_wDirection, c.direction);
        EXPECT_EQ(input.m_wButton, c.pressed);
    }
    s_bJoystick = false;
    s_Joystick.dwXpos = 0;
    s_Joystick.dwButtons = 1;
    s_Keys = { 'C', VK_LEFT };
    int reads = s_nJoystickReads;
    for (int i = 0; i < 121; ++i) {
        Poll();
        EXPECT_EQ(input.m_wDirection, DIR_LEFT);
        EXPECT_EQ(input.m_wButton, 4);
    }
    EXPECT_EQ(s_nJoystickReads, reads + 1);
    Poll();
    EXPECT_EQ(s_nJoystickReads, reads + 2);
}

// A command that no key of the file can press takes its default key, and the report log names it:
// an unknown device, a keyboard code outside 1 to 254, a joystick code 0 or one that names none of
// its buttons, a joystick beyond the number read, a button beyond the entry count. Those that can
// be pressed keep theirs, and so do those of a joystick that does not answer yet (named in one
// line). The counts are kept within the file's layout.
TEST_F(InputTest, ACommandThatNoKeyCanPressTakesItsDefaultKeyAndIsReported)
{
    TestFolder folder;
    const uint32_t devices[12] = { 9, 8, 8, 0, 0, 0, 0, 1, 8, 8, 8, 8 };
    const uint16_t codes[12] = { VK_LEFT, 0, 0x1FF, AXIS_DOWN, 8, 16, 0, 1, 'Q', 'W', 'E', 'R' };
    const char* const defaults[12] = { "Left", "Right", "Up", "Down", "Z", "X", "C", "V", "A", "S", "D", "F" };
    struct Case {
        bool     joystick;           // the joystick answers when the file is read
        uint32_t entries, joysticks;
        std::vector<int> replaced;   // the entries that take their default key
        const char* waiting;         // the line of a joystick that does not answer, if any
    } cases[] = {
        { true, 10, 1, { 0, 1, 2, 5, 6, 7, 10, 11 }, nullptr },
        { false, 10, 1, { 0, 1, 2, 6, 7, 10, 11 }, "down, button 1, button 2 answer to their default keys Down, Z, X" },
        { false, 4, 1, { 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11 }, "down answers to its default key Down" },
        { true, 1000, 0xFFFFFFFF, { 0, 1, 2, 5, 6 }, nullptr },   // counts beyond the layout: all entries, 8 joysticks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "joystick " << c.joystick << ", entries " << c.entries);
        CreateReport("Report_Game.txt");
        ASSERT_TRUE(SaveKeyConfig(devices, codes, c.entries, c.joysticks));
        s_bJoystick = c.joystick;
        ASSERT_TRUE(ReadKeyConfig("KeyConfig.dat", g_KeyConfig));
        EXPECT_EQ(g_KeyConfig.dwEntryCount, 12u);
        EXPECT_EQ(g_KeyConfig.dwJoystickCount, std::min(c.joysticks, (uint32_t)MAX_JOYSTICKS));
        std::string report = ReadFileText("Report_Game.txt");
        report.erase(std::remove(report.begin(), report.end(), '\r'), report.end());
        std::set<int> replaced(c.replaced.begin(), c.replaced.end());
        cKeyConfig standard;
        DefaultKeyConfig(standard);
        for (int k = 0; k < 12; ++k) {
            SCOPED_TRACE(k);
            const KeyConfigEntry& entry = g_KeyConfig.Entries[k];
            bool taken = replaced.count(k) != 0;
            EXPECT_EQ(entry.dwDevice, taken ? KEY_DEVICE_KEYBOARD : devices[k]);
            EXPECT_EQ(entry.wCode, taken ? standard.Entries[k].wCode : codes[k]);
            std::string line = std::string("it takes its default key ") + defaults[k] + "\n";
            EXPECT_EQ(report.find(line) != std::string::npos, taken) << report;
        }
        if (c.waiting) {
            EXPECT_NE(report.find(std::string("KeyConfig.dat : joystick 0 does not answer; until it does, ") + c.waiting +
                                  "\n"), std::string::npos) << report;
        }
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), (long)c.replaced.size() + (c.waiting ? 1 : 0));
    }
    // The player's keys work: left and button 2 on their default keys, button 5 on its own (button
    // 1 stays on the joystick, and Z is no key of this file).
    s_Keys = { VK_LEFT, 'Z', 'Q', 'X' };
    Poll();
    EXPECT_EQ(input.m_wDirection, DIR_LEFT);
    EXPECT_EQ(input.m_wButton, 2 | 16);
}

// A joystick that does not answer as the game starts keeps its entries: meanwhile its commands
// answer to their default keys, it is asked for again every 120 frames, and once plugged in it is
// read; a code that names none of its buttons then takes its default key, as at the start.
TEST_F(InputTest, AJoystickPluggedInAfterTheStartIsRead)
{
    TestFolder folder;
    CreateReport("Report_Game.txt");
    const uint32_t devices[12] = { 0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8 };
    const uint16_t codes[12] = { AXIS_LEFT, AXIS_RIGHT, AXIS_UP, AXIS_DOWN, 1, 2, 16, 'V', 'A', 'S', 'D', 'F' };
    ASSERT_TRUE(SaveKeyConfig(devices, codes, 12, 1));
    ASSERT_TRUE(ReadKeyConfig("KeyConfig.dat", g_KeyConfig));
    for (int k = 0; k < 7; ++k) EXPECT_EQ(g_KeyConfig.Entries[k].dwDevice, 0u) << k;
    s_Keys = { VK_RIGHT, 'Z', 'C' };
    Poll();
    EXPECT_EQ(input.m_wDirection, DIR_RIGHT);
    EXPECT_EQ(input.m_wButton, 1 | 4);
    s_bJoystick = true;                             // plugged in, the stick left, its second button down
    s_Joystick.dwXpos = 0;
    s_Joystick.dwButtons = 2;
    int frames = 0;
    for (; frames < 130 && input.m_wDirection != DIR_LEFT; ++frames) Poll();
    EXPECT_EQ(frames, 121);                         // asked for again 120 frames after it did not answer
    EXPECT_EQ(input.m_wDirection, DIR_LEFT);        // the joystick's, no more the default keys'
    EXPECT_EQ(input.m_wButton, 2 | 4);              // button 3 (code 16, none of its 4 buttons) on C
    EXPECT_EQ(g_KeyConfig.Entries[6].dwDevice, KEY_DEVICE_KEYBOARD);
    std::string report = ReadFileText("Report_Game.txt");
    EXPECT_NE(report.find("KeyConfig.dat : joystick 0 does not answer; until it does, left, right, up, down, "
                          "button 1, button 2, button 3 answer to their default keys Left, Right, Up, Down, Z, X, C"),
              std::string::npos) << report;
    EXPECT_NE(report.find("KeyConfig.dat : button 3 (joystick 0 code 16, not one of its 4 buttons) cannot be "
                          "pressed; it takes its default key C"),
              std::string::npos) << report;
}

// Each joystick answers or not by itself: one that is absent never keeps another from being read.
TEST_F(InputTest, AnAbsentJoystickDoesNotHoldUpAnotherOne)
{
    TestFolder folder;
    const uint32_t devices[12] = { 0, 8, 8, 8, 1, 8, 8, 8, 8, 8, 8, 8 };
    const uint16_t codes[12] = { AXIS_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 1, 'X', 'C', 'V', 'A', 'S', 'D', 'F' };
    ASSERT_TRUE(SaveKeyConfig(devices, codes, 12, 2));
    s_bJoystick = true;
    s_nJoysticks = 1;                               // joystick 0 answers, joystick 1 does not
    ASSERT_TRUE(ReadKeyConfig("KeyConfig.dat", g_KeyConfig));
    s_Joystick.dwXpos = 0;
    for (int i = 0; i < 5; ++i) {
        Poll();
        EXPECT_EQ(input.m_wDirection, DIR_LEFT) << i;
    }
}

// Two commands on one key: the file is read as it stands, and the report log names each key they
// share. A default key is a command's way out only where no other command holds it: an entry that
// cannot be pressed onto such a key leaves the file unused (every command on its default key), and
// a command of a joystick that does not answer has no key meanwhile. The log says once what is so.
TEST_F(InputTest, AKeyThatTwoCommandsShareIsReported)
{
    TestFolder folder;
    const uint16_t buttonKeys[8] = { 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F' };
    struct Case {
        const char*              name;
        uint32_t                 devices[4];         // of left, right, up, down; the buttons on the keyboard
        uint16_t                 codes[4];
        uint16_t                 button2, button4;   // the codes of buttons 2 and 4
        std::vector<const char*> lines;              // the report log's, all of them
        bool                     used;               // the file is used
        std::set<int>            keys;               // held down
        uint16_t                 direction, buttons; // then read
    } cases[] = {
        { "a file's own shared keys", { 8, 8, 8, 8 }, { VK_LEFT, VK_LEFT, VK_UP, VK_DOWN }, 'X', 'X',
          { "left and right share the key Left; only left answers to it",
            "button 2 and button 4 share the key X; it presses both" },
          true, { VK_LEFT, 'X' }, DIR_LEFT, 2 | 8 },
        { "right dead, its default key left's", { 8, 8, 8, 8 }, { VK_RIGHT, 0, VK_UP, VK_DOWN }, 'X', 'V',
          { "right (keyboard code 0) cannot be pressed, and its default key Right is left's; the file is not used, "
            "and every command answers to its default key" },
          false, { VK_RIGHT }, DIR_RIGHT, 0 },
        { "button 2 dead, its default key button 4's", { 8, 8, 8, 8 }, { VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN }, 0, 'X',
          { "button 2 (keyboard code 0) cannot be pressed, and its default key X is button 4's; the file is not "
            "used, and every command answers to its default key" },
          false, { 'X' }, 0, 2 },
        { "down's joystick absent, its default key up's", { 8, 8, 8, 0 }, { VK_LEFT, VK_RIGHT, VK_DOWN, AXIS_DOWN },
          'X', 'V', { "until joystick 0 answers, down has no key: its default key Down is up's" },
          true, { VK_DOWN }, DIR_UP, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateReport("Report_Game.txt");
        uint32_t devices[12];
        uint16_t codes[12];
        for (int k = 0; k < 12; ++k) {
            devices[k] = k < 4 ? c.devices[k] : KEY_DEVICE_KEYBOARD;
            codes[k] = k < 4 ? c.codes[k] : k == 5 ? c.button2 : k == 7 ? c.button4 : buttonKeys[k - 4];
        }
        ASSERT_TRUE(SaveKeyConfig(devices, codes, 12, 1));
        DefaultKeyConfig(g_KeyConfig);
        ASSERT_TRUE(ReadKeyConfig("KeyConfig.dat", g_KeyConfig));
        std::string report = ReadFileText("Report_Game.txt");
        report.erase(std::remove(report.begin(), report.end(), '\r'), report.end());
        for (const char* line : c.lines) EXPECT_EQ(CountText(report, std::string("KeyConfig.dat : ") + line + "\n"), 1) << line << report;
        EXPECT_EQ(CountText(report, "\n"), (int)c.lines.size()) << report;
        EXPECT_EQ(g_KeyConfig.bUseConfig != 0, c.used);
        s_Keys = c.keys;
        Poll();
        EXPECT_EQ(input.m_wDirection, c.direction);
        EXPECT_EQ(input.m_wButton, c.buttons);
    }

    // A dead entry leaves the key it names: button 3, beyond the six entries the file counts, is
    // no holder of button 7's default key D, which both take their default keys.
    CreateReport("Report_Game.txt");
    const uint32_t keyboard[12] = { 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8 };
    const uint16_t codes[12] = { VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 'Z', 'X', 'D', 'V', 'A', 'S', 'D', 'F' };
    ASSERT_TRUE(SaveKeyConfig(keyboard, codes, 6, 1));
    ASSERT_TRUE(ReadKeyConfig("KeyConfig.dat", g_KeyConfig));
    std::string report = ReadFileText("Report_Game.txt");
    EXPECT_EQ(CountText(report, "it takes its default key"), 6) << report;
    EXPECT_EQ(CountText(report, "the file is not used"), 0) << report;
    EXPECT_TRUE(g_KeyConfig.bUseConfig);
}

// A file of another size than a key configuration's: one cut short is not used, of a longer one
// the first 108 bytes are read; the report log says which.
TEST_F(InputTest, AKeyConfigurationOfAnotherSizeIsReported)
{
    TestFolder folder;
    const uint32_t devices[12] = { 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8 };
    const uint16_t codes[12] = { 'J', 'L', 'I', 'K', 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F' };
    ASSERT_TRUE(SaveKeyConfig(devices, codes, 12, 1));
    const std::string whole = ReadFileText("KeyConfig.dat");
    struct Case { std::string bytes; const char* line; bool used; } cases[] = {
        { whole.substr(0, 106), "KeyConfig.dat : 106 bytes, not the 108 of a key configuration; it is not used, and "
                                "every command answers to its default key\n", false },
        { whole + "more", "KeyConfig.dat : longer than the 108 bytes of a key configuration; its first 108 are read\n",
          true },
        { whole, nullptr, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        CreateReport("Report_Game.txt");
        ASSERT_TRUE(WriteFileText("KeyConfig.dat", c.bytes));
        ASSERT_TRUE(ReadKeyConfig("KeyConfig.dat", g_KeyConfig));
        std::string report = ReadFileText("Report_Game.txt");
        report.erase(std::remove(report.begin(), report.end(), '\r'), report.end());
        EXPECT_EQ(report, c.line ? c.line : "");
        EXPECT_EQ(g_KeyConfig.bUseConfig != 0, c.used);
        s_Keys = { 'L' };
        Poll();
        EXPECT_EQ(input.m_wDirection, c.used ? DIR_RIGHT : 0);
    }
}

TEST_F(InputTest, AMissingKeyConfigurationIsReportedAndTheDefaultsUseTheFixedMapping)
{
    TestFolder folder;
    cKeyConfig config = {};
    EXPECT_FALSE(ReadKeyConfig("KeyConfig.dat", config));
    DefaultKeyConfig(config);
    EXPECT_EQ(config.bUseConfig, 0u);
    EXPECT_EQ(config.dwEntryCount, 12u);
    EXPECT_EQ(config.Entries[0].wCode, VK_LEFT);
    EXPECT_EQ(config.Entries[11].wCode, 'F');
}

TEST_F(InputTest, AHeldDirectionRepeatsAfter18FramesThenEvery6)
{
    s_Keys = { VK_DOWN };
    std::vector<int> reported;
    for (int frame = 0; frame < 40; ++frame) {
        Poll();
        input.AutoRepeat();
        if (input.m_wDirection & DIR_DOWN) reported.push_back(frame);
    }
    EXPECT_EQ(reported, (std::vector<int>{ 0, 18, 24, 30, 36 }));
}

TEST_F(InputTest, AButtonGroupReportsOnceUntilAllOfItIsReleased)
{
    struct Step { std::set<int> keys; uint16_t expected; } steps[] = {
        { { 'Z' }, 1 },             // pressed: reported
        { { 'Z' }, 0 },             // held
        { { 'Z', 'X' }, 0 },        // button 2 while 1 is still held: nothing
        { { 'X' }, 0 },
        { {}, 0 },                  // group released
        { { 'X', 'C' }, 2 | 4 },    // outside the mask (3) button 3 passes untouched
    };
    for (const Step& step : steps) {
        s_Keys = step.keys;
        Poll();
        input.PressEdge(3);
        EXPECT_EQ(input.m_wButton, step.expected);
    }
}

TEST_F(InputTest, ValueRingsGiveTheValueOfEarlierFrames)
{
    const uint16_t frames[] = { 1, 1, 1, 2, 2, 0, 8 };
    for (uint16_t value : frames) {
        input.m_wDirection = value;
        input.RecordHistory();
    }
    EXPECT_EQ(input.ValueAgo(0, 0), 8);
    EXPECT_EQ(input.ValueAgo(0, 1), 0);
    EXPECT_EQ(input.ValueAgo(0, 2), 2);
    EXPECT_EQ(input.ValueAgo(0, 4), 1);
    EXPECT_EQ(input.ValueAgo(0, 6), 1);
    EXPECT_EQ(input.ValueAgo(0, 7), 8);      // beyond every run: once around the ring
}

TEST_F(InputTest, TheFlowsReadTheFramesKeyStates)
{
    input.ClearKeyStates();
    auto step = [&](uint16_t direction, uint16_t button) {
        input.m_wDirection = direction;
        input.m_wButton = button;
        input.RecordKeyStates();
    };
    step(DIR_LEFT | DIR_UP, 0);
    step(DIR_LEFT | DIR_UP, 0);
    step(DIR_LEFT, 1);
    const cKeyHistories& keys = input.m_cKeys;
    EXPECT_EQ(keys.Slot(KEY_LEFT).Run(0).nState, 1);        // left alone now, for one frame
    EXPECT_EQ(keys.Slot(KEY_LEFT).Run(0).nFrames, 1);
    EXPECT_EQ(keys.Slot(KEY_ANY_DIR).Run(0).nFrames, 3);        // some direction all along
    EXPECT_EQ(keys.Slot(KEY_ACTION_NEUTRAL).Run(1).nFrames, 2); // no button for two frames before
    input.ClearKeyStates();
    EXPECT_EQ(keys.Slot(KEY_LEFT).Run(0).nFrames, 0);
}

TEST(InputDirection, KeypadDirectionOfDirectionBits)
{
    struct { uint16_t bits; int keypad; } cases[] = {
        { 0, 5 }, { DIR_LEFT, 4 }, { DIR_RIGHT, 6 }, { DIR_UP, 2 }, { DIR_DOWN, 8 },
        { DIR_LEFT | DIR_RIGHT, 4 }, { DIR_RIGHT | DIR_UP, 3 }, { DIR_LEFT | DIR_DOWN, 7 }, { DIR_UP | DIR_DOWN, 2 },
    };
    for (const auto& c : cases) EXPECT_EQ(GetDirection(c.bits), c.keypad) << c.bits;
}

} // namespace
