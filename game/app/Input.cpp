// Keyboard and joystick polling, the key configuration, auto-repeat, press edges and the input
// histories that the flows' key conditions read.
#include "game/app/Input.h"
#include "core/Report.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

cKeyConfig      g_KeyConfig;
cVector<cInput> g_vInput(1);

namespace {

const InputSources s_PlatformSources = { GetAsyncKeyState, joyGetPosEx, joyGetDevCapsA };
const InputSources* s_lpSources = &s_PlatformSources;

// The fixed mapping's button keys, buttons 1 to 8.
const int FIXED_BUTTON_KEYS[BUTTON_COUNT] = { 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F' };
// The configuration's twelve commands with their default keys, as the report log names them.
const int KEY_COMMAND_COUNT = 12;
const struct { const char* lpCommand; uint16_t wKey; } KEY_COMMANDS[KEY_COMMAND_COUNT] = {
    { "left", VK_LEFT },      { "right", VK_RIGHT },    { "up", VK_UP },          { "down", VK_DOWN },
    { "button 1", 'Z' },      { "button 2", 'X' },      { "button 3", 'C' },      { "button 4", 'V' },
    { "button 5", 'A' },      { "button 6", 'S' },      { "button 7", 'D' },      { "button 8", 'F' },
};
static_assert(sizeof(KEY_COMMANDS) / sizeof(KEY_COMMANDS[0]) == sizeof(cKeyConfig::Entries) / sizeof(KeyConfigEntry),
              "one row per entry of the file");

// The joysticks of the configuration last read whose entries were checked against their buttons:
// those that answered then, and each one once it first answers later.
bool        s_bJoystickChecked[MAX_JOYSTICKS];
std::string s_strKeyConfigPath;

const int JOY_LOW  = 10000;     // an axis at or below this is pressed towards its low end
const int JOY_HIGH = 55535;     // at or above this towards its high end


// The keys of player 1's input and the pause key, as the input report names them: each change
// once.
void ReportKeys(const cInput& input)
{
    static const char* const Directions[4] = { "Left", "Right", "Up", "Down" };
    static std::string s_strLast;
    std::string keys;
    for (int i = 0; i < 4; ++i)
        if (input.m_wDirection & (1 << i)) keys += std::string(" ") + Directions[i];
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (input.m_wButton & (1 << i)) keys += " B" + std::to_string(i + 1);
    if (IsKeyDown(VK_SPACE)) keys += " Space";
    if (keys.empty()) keys = " none";
    if (keys == s_strLast) return;
    s_strLast = keys;
    WriteReport("Keys :%s", keys.c_str());
}

int KeypadOf(bool left, bool right, bool up, bool down)
{
    return KEYPAD_NONE - (left ? 1 : 0) + (right ? 1 : 0) - (up ? 3 : 0) + (down ? 3 : 0);
}

// A key as the report log names it.
std::string KeyName(uint32_t device, uint16_t code)
{
    if (device == KEY_DEVICE_KEYBOARD) {
        static const struct { uint16_t wKey; const char* lpName; } Names[] = {
            { VK_LEFT, "Left" },   { VK_RIGHT, "Right" },     { VK_UP, "Up" },          { VK_DOWN, "Down" },
            { VK_SPACE, "Space" }, { VK_RETURN, "Return" },   { VK_SHIFT, "Shift" },    { VK_CONTROL, "Ctrl" },
            { VK_MENU, "Alt" },    { VK_ESCAPE, "Escape" },   { VK_TAB, "Tab" },        { VK_BACK, "Backspace" },
        };
        for (const auto& name : Names)
            if (name.wKey == code) return name.lpName;
        if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, (char)code);
        if (code >= VK_F1 && code <= VK_F24) return FormatText("F%u", (unsigned)(code - VK_F1 + 1));
        return FormatText("virtual-key code %u", (unsigned)code);
    }
    static const char* const Sides[4] = { "left", "right", "up", "down" };
    for (int i = 0; i < 4; ++i)
        if (code == (AXIS_LEFT << i)) return FormatText("joystick %u stick %s", (unsigned)device, Sides[i]);
    return FormatText("joystick %u code %u", (unsigned)device, (unsigned)code);
}

// How many buttons joystick j has: -1 when it does not answer.
int CountJoystickButtons(int j)
{
    JOYINFOEX state = {};
    state.dwSize = sizeof(state);
    state.dwFlags = JOY_RETURNBUTTONS;
    if (s_lpSources->lpJoystick((UINT)j, &state) != JOYERR_NOERROR) return -1;
    JOYCAPSA caps = {};
    // A joystick that answers but tells no count may have any button.
    bool counted = s_lpSources->lpJoystickCaps((UINT_PTR)j, &caps, sizeof(caps)) == JOYERR_NOERROR;
    return counted ? (int)caps.wNumButtons : 32;
}

// Why no key presses the command of entry k, or "" when one does. An entry on a joystick that
// does not answer yet (buttons -1) waits for it.
std::string WhyCommandHasNoKey(const cKeyConfig& config, int k, int buttons)
{
    const KeyConfigEntry& entry = config.Entries[k];
    if (k >= 4 && (uint32_t)k >= config.dwEntryCount)
        return FormatText("beyond the %u entries the file counts", (unsigned)config.dwEntryCount);
    if (entry.dwDevice == KEY_DEVICE_KEYBOARD)
        return entry.wCode >= 1 && entry.wCode <= 254 ? "" : FormatText("keyboard code %u", (unsigned)entry.wCode);
    if (entry.dwDevice >= (uint32_t)MAX_JOYSTICKS) return FormatText("device %u", (unsigned)entry.dwDevice);
    int j = (int)entry.dwDevice;
    if ((uint32_t)j >= config.dwJoystickCount)
        return FormatText("joystick %d, beyond the %u joysticks read", j, (unsigned)config.dwJoystickCount);
    if (entry.wCode == 0) return FormatText("joystick %d code 0", j);
    if (buttons < 0) return "";
    bool axis = k < 4 && (entry.wCode == AXIS_LEFT || entry.wCode == AXIS_RIGHT || entry.wCode == AXIS_UP ||
                          entry.wCode == AXIS_DOWN);
    uint32_t present = buttons >= 32 ? 0xFFFFFFFFu : (1u << buttons) - 1;
    if (axis || (entry.wCode & present)) return "";
    return FormatText("joystick %d code %u, not one of its %d buttons", j, (unsigned)entry.wCode, buttons);
}

// The command other than k that answers to k's default key on the keyboard, or -1.
int DefaultKeyHolder(const cKeyConfig& config, int k)
{
    for (int j = 0; j < KEY_COMMAND_COUNT; ++j)
        if (j != k && config.Entries[j].dwDevice == KEY_DEVICE_KEYBOARD && config.Entries[j].wCode == KEY_COMMANDS[k].wKey)
            return j;
    return -1;
}

// A command that no key can press, and why.
struct DeadEntry {
    int         nCommand;
    std::string strWhy;
};

// The dead entries take their default keys. A default key that another command holds is no way
// out: of left and right only left would answer to it, and of two buttons it would press both.
// Then the file is not used at all, as without one, and every command answers to its default key.
void TakeDefaultKeys(cKeyConfig& config, const std::vector<DeadEntry>& dead)
{
    // Each dead entry leaves the key it names: only the keys the commands will answer to count.
    cKeyConfig fallen = config;
    for (const DeadEntry& entry : dead)
        fallen.Entries[entry.nCommand] = KeyConfigEntry{ KEY_DEVICE_KEYBOARD, KEY_COMMANDS[entry.nCommand].wKey, 0 };
    for (const DeadEntry& entry : dead) {
        int k = entry.nCommand, holder = DefaultKeyHolder(fallen, k);
        if (holder < 0) continue;
        WriteReport("%s : %s (%s) cannot be pressed, and its default key %s is %s's; the file is not used, and every "
                    "command answers to its default key", s_strKeyConfigPath.c_str(), KEY_COMMANDS[k].lpCommand,
                    entry.strWhy.c_str(), KeyName(KEY_DEVICE_KEYBOARD, KEY_COMMANDS[k].wKey).c_str(),
                    KEY_COMMANDS[holder].lpCommand);
        DefaultKeyConfig(config);
        return;
    }
    for (const DeadEntry& entry : dead) {
        int k = entry.nCommand;
        WriteReport("%s : %s (%s) cannot be pressed; it takes its default key %s", s_strKeyConfigPath.c_str(),
                    KEY_COMMANDS[k].lpCommand, entry.strWhy.c_str(), KeyName(KEY_DEVICE_KEYBOARD, KEY_COMMANDS[k].wKey).c_str());
    }
    config = fallen;
}

// Joystick j answers for the first time since the configuration was read: its entries that name
// none of its buttons take their default keys.
void CheckJoystickEntries(cKeyConfig& config, int j)
{
    s_bJoystickChecked[j] = true;
    int buttons = CountJoystickButtons(j);
    if (buttons < 0) return;
    std::vector<DeadEntry> dead;
    for (int k = 0; k < KEY_COMMAND_COUNT; ++k) {
        if (config.Entries[k].dwDevice != (uint32_t)j) continue;
        std::string why = WhyCommandHasNoKey(config, k, buttons);
        if (!why.empty()) dead.push_back({ k, why });
    }
    TakeDefaultKeys(config, dead);
}

// A key a command answers to; a joystick's command that is waiting for it answers to its default
// key meanwhile (nWhileAbsent: that joystick, else -1).
struct CommandKey {
    uint32_t dwDevice;
    uint16_t wCode;
    int      nWhileAbsent;
};

// While its joystick does not answer, a command answers to its default key, unless another
// command holds that key: it then waits for the joystick.
bool AnswersToDefaultKeyMeanwhile(const cKeyConfig& config, int k)
{
    return DefaultKeyHolder(config, k) < 0;
}

void CommandKeys(const cKeyConfig& config, int k, std::vector<CommandKey>& keys)
{
    const KeyConfigEntry& entry = config.Entries[k];
    keys = { CommandKey{ entry.dwDevice, entry.wCode, -1 } };
    if (entry.dwDevice < (uint32_t)MAX_JOYSTICKS && !s_bJoystickChecked[entry.dwDevice] &&
        AnswersToDefaultKeyMeanwhile(config, k))
        keys.push_back(CommandKey{ KEY_DEVICE_KEYBOARD, KEY_COMMANDS[k].wKey, (int)entry.dwDevice });
}

// A key that two commands answer to presses both (of left and right, or up and down, only the
// first is read): the report log names each such key, as the file is still read as it stands.
void ReportSharedKeys(const cKeyConfig& config)
{
    std::vector<CommandKey> keysA, keysB;
    for (int a = 0; a < KEY_COMMAND_COUNT; ++a) {
        CommandKeys(config, a, keysA);
        for (int b = a + 1; b < KEY_COMMAND_COUNT; ++b) {
            CommandKeys(config, b, keysB);
            for (const CommandKey& x : keysA)
                for (const CommandKey& y : keysB) {
                    if (x.dwDevice != y.dwDevice) continue;
                    bool shared = x.dwDevice == KEY_DEVICE_KEYBOARD ? x.wCode == y.wCode : (x.wCode & y.wCode) != 0;
                    if (!shared) continue;
                    int absent = x.nWhileAbsent >= 0 ? x.nWhileAbsent : y.nWhileAbsent;
                    bool oneAxis = a < 4 && b == a + 1 && a % 2 == 0;
                    WriteReport("%s : %s and %s share the key %s%s; %s", s_strKeyConfigPath.c_str(),
                                KEY_COMMANDS[a].lpCommand, KEY_COMMANDS[b].lpCommand,
                                KeyName(x.dwDevice, x.wCode & y.wCode).c_str(),
                                absent >= 0 ? FormatText(" while joystick %d does not answer", absent).c_str() : "",
                                oneAxis ? FormatText("only %s answers to it", KEY_COMMANDS[a].lpCommand).c_str()
                                        : "it presses both");
                }
        }
    }
}

void ValidateKeyConfig(cKeyConfig& config, const char* path)
{
    if (config.dwJoystickCount > (uint32_t)MAX_JOYSTICKS) config.dwJoystickCount = MAX_JOYSTICKS;
    if (config.dwEntryCount > (uint32_t)KEY_COMMAND_COUNT) config.dwEntryCount = KEY_COMMAND_COUNT;
    s_strKeyConfigPath = path;
    for (bool& checked : s_bJoystickChecked) checked = true;
    if (!config.bUseConfig) return;
    int buttons[MAX_JOYSTICKS];
    for (int j = 0; j < MAX_JOYSTICKS; ++j) {
        bool read = (uint32_t)j < config.dwJoystickCount;
        buttons[j] = read ? CountJoystickButtons(j) : -1;
        s_bJoystickChecked[j] = !read || buttons[j] >= 0;
    }
    std::vector<DeadEntry> dead;
    for (int k = 0; k < KEY_COMMAND_COUNT; ++k) {
        uint32_t device = config.Entries[k].dwDevice;
        std::string why = WhyCommandHasNoKey(config, k, device < (uint32_t)MAX_JOYSTICKS ? buttons[device] : -1);
        if (!why.empty()) dead.push_back({ k, why });
    }
    TakeDefaultKeys(config, dead);
    if (!config.bUseConfig) return;
    config.dwEntryCount = KEY_COMMAND_COUNT;
    // A joystick that does not answer yet is asked for again while the game runs.
    for (int j = 0; j < MAX_JOYSTICKS; ++j) {
        if (s_bJoystickChecked[j]) continue;
        std::string commands, keys;
        int count = 0;
        for (int k = 0; k < KEY_COMMAND_COUNT; ++k) {
            if (config.Entries[k].dwDevice != (uint32_t)j) continue;
            if (!AnswersToDefaultKeyMeanwhile(config, k)) {
                WriteReport("%s : until joystick %d answers, %s has no key: its default key %s is %s's", path, j,
                            KEY_COMMANDS[k].lpCommand, KeyName(KEY_DEVICE_KEYBOARD, KEY_COMMANDS[k].wKey).c_str(),
                            KEY_COMMANDS[DefaultKeyHolder(config, k)].lpCommand);
                continue;
            }
            commands += (count ? ", " : "") + std::string(KEY_COMMANDS[k].lpCommand);
            keys += (count ? ", " : "") + KeyName(KEY_DEVICE_KEYBOARD, KEY_COMMANDS[k].wKey);
            ++count;
        }
        if (count)
            WriteReport("%s : joystick %d does not answer; until it does, %s %s %s", path, j, commands.c_str(),
                        count == 1 ? "answers to its default key" : "answer to their default keys", keys.c_str());
    }
    ReportSharedKeys(config);
}

} // namespace

void SetInputSources(const InputSources* sources) { s_lpSources = sources ? sources : &s_PlatformSources; }

bool IsKeyDown(int key) { return (s_lpSources->lpKeyState(key) & 0x8000) != 0; }

bool ReadKeyConfig(const char* path, cKeyConfig& config)
{
    FILE* fp = fopen(path, "rb");
    if (!fp) return false;
    cKeyConfig read = {};
    size_t n = fread(&read, 1, sizeof(read), fp);
    bool longer = n == sizeof(read) && fgetc(fp) != EOF;
    fclose(fp);
    if (n < sizeof(read)) {
        // The use flag comes last: a file cut short never says it is to be used.
        WriteReport("%s : %u bytes, not the %u of a key configuration; it is not used, and every command answers to "
                    "its default key", path, (unsigned)n, (unsigned)sizeof(read));
        DefaultKeyConfig(config);
        return true;
    }
    if (longer)
        WriteReport("%s : longer than the %u bytes of a key configuration; its first %u are read", path,
                    (unsigned)sizeof(read), (unsigned)sizeof(read));
    config = read;
    ValidateKeyConfig(config, path);
    return true;
}

void DefaultKeyConfig(cKeyConfig& config)
{
    for (int i = 0; i < KEY_COMMAND_COUNT; ++i)
        config.Entries[i] = KeyConfigEntry{ KEY_DEVICE_KEYBOARD, KEY_COMMANDS[i].wKey, 0 };
    config.dwEntryCount = KEY_COMMAND_COUNT;
    config.dwJoystickCount = 1;
    config.bUseConfig = 0;
}

cInput::cInput()
{
    m_wDirection = m_wButton = m_wDirectionHistory = 0;
    memset(m_Rings, 0, sizeof(m_Rings));
    m_nRingPos[0] = m_nRingPos[1] = 0;
    m_nKeypad = KEYPAD_NONE;
    m_nRepeatX = m_nRepeatY = m_nRepeatDelay = m_nRepeatInterval = 0;
    m_nEdgeLatch = 0;
    memset(m_wButtonMasks, 0, sizeof(m_wButtonMasks));
    memset(m_bJoystick, 0, sizeof(m_bJoystick));
    memset(m_nRetry, 0, sizeof(m_nRetry));
    memset(m_bAskedAbsent, 0, sizeof(m_bAskedAbsent));
}

// The presence rule shared by both pollings: an absent joystick is tried again only after its
// countdown, which keeps a machine without one from asking the driver every frame.
// Each joystick keeps its own presence and countdown, so that one that is absent never holds up
// another that answers.
bool cInput::ReadJoystick(UINT id, int retry, JOYINFOEX& state)
{
    if (id >= (UINT)MAX_JOYSTICKS) return false;
    if (!m_bJoystick[id] && m_nRetry[id] > 0) {
        --m_nRetry[id];
        return false;
    }
    bool answered = !m_bAskedAbsent[id] && AskJoystick(id, state);
    m_bAskedAbsent[id] = 0;
    m_bJoystick[id] = answered;
    if (!answered) m_nRetry[id] = 2 * retry;
    return answered;
}

bool cInput::AskJoystick(UINT id, JOYINFOEX& state)
{
    memset(&state, 0, sizeof(state));
    state.dwSize = sizeof(state);
    state.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    return s_lpSources->lpJoystick(id, &state) == JOYERR_NOERROR;
}

void cInput::AskAbsentJoysticks(int joysticks)
{
    for (int id = 0; id < joysticks && id < MAX_JOYSTICKS; ++id) {
        if (m_bJoystick[id] || m_nRetry[id] > 0 || m_bAskedAbsent[id]) continue;
        JOYINFOEX state;
        if (AskJoystick((UINT)id, state)) m_bJoystick[id] = 1;
        else m_bAskedAbsent[id] = 1;
    }
}

int cInput::PollFixed(int joystick, int sources, int retry)
{
    if (g_KeyConfig.bUseConfig) return 0;
    JOYINFOEX state;
    bool read = ReadJoystick((UINT)joystick, retry, state);
    bool gotDirection = false, gotButton = false;
    if (read && (sources & 1)) {
        bool left = state.dwXpos <= (DWORD)JOY_LOW, right = state.dwXpos >= (DWORD)JOY_HIGH;
        bool up = state.dwYpos <= (DWORD)JOY_LOW, down = state.dwYpos >= (DWORD)JOY_HIGH;
        m_wDirection = (uint16_t)((left ? DIR_LEFT : right ? DIR_RIGHT : 0) | (up ? DIR_UP : down ? DIR_DOWN : 0));
        m_nKeypad = KeypadOf(left, !left && right, up, !up && down);
        m_wButton = 0;
        for (int i = 0; i < BUTTON_COUNT; ++i)
            if (state.dwButtons & m_wButtonMasks[i]) m_wButton |= (uint16_t)(1 << i);
        gotDirection = m_wDirection != 0;
        gotButton = m_wButton != 0;
    }
    if (!(sources & 2)) return 1;
    if (!gotDirection) {
        bool left = IsKeyDown(VK_LEFT), right = IsKeyDown(VK_RIGHT), up = IsKeyDown(VK_UP), down = IsKeyDown(VK_DOWN);
        m_wDirection = (uint16_t)((left ? DIR_LEFT : 0) | (right ? DIR_RIGHT : 0) | (up ? DIR_UP : 0) |
                                  (down ? DIR_DOWN : 0));
        m_nKeypad = KeypadOf(left, right, up, down);
    }
    if (gotButton) return 1;
    m_wButton = 0;
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (IsKeyDown(FIXED_BUTTON_KEYS[i])) m_wButton |= (uint16_t)(1 << i);
    return 1;
}

int cInput::PollConfig(int devices, int retry)
{
    if (!g_KeyConfig.bUseConfig) return 0;
    JOYINFOEX states[MAX_JOYSTICKS];
    bool read[MAX_JOYSTICKS] = {};
    int joysticks = (int)g_KeyConfig.dwJoystickCount;
    for (int j = 0; j < joysticks && j < MAX_JOYSTICKS; ++j) {
        read[j] = ReadJoystick((UINT)j, retry, states[j]);
        if (read[j] && !s_bJoystickChecked[j]) CheckJoystickEntries(g_KeyConfig, j);
    }

    auto isDown = [&](int k) {
        const KeyConfigEntry& entry = g_KeyConfig.Entries[k];
        if (entry.dwDevice == KEY_DEVICE_KEYBOARD) return IsKeyDown(entry.wCode);
        if (entry.dwDevice >= (uint32_t)joysticks || entry.dwDevice >= (uint32_t)MAX_JOYSTICKS) return false;
        // While its joystick is absent, a command answers to its default key: unplugged, the
        // player still has the game's keys.
        if (!read[entry.dwDevice]) return AnswersToDefaultKeyMeanwhile(g_KeyConfig, k) && IsKeyDown(KEY_COMMANDS[k].wKey);
        const JOYINFOEX& state = states[entry.dwDevice];
        return (k < 4 && AxisPressed(state, entry.wCode)) || (state.dwButtons & entry.wCode) != 0;
    };
    for (int p = 0; p < devices && p < 1; ++p) {
        bool left = isDown(0), right = !left && isDown(1);
        bool up = isDown(2), down = !up && isDown(3);
        m_wDirection = (uint16_t)((left ? DIR_LEFT : 0) | (right ? DIR_RIGHT : 0) | (up ? DIR_UP : 0) |
                                  (down ? DIR_DOWN : 0));
        m_nKeypad = KeypadOf(left, right, up, down);
        m_wButton = 0;
        for (int k = 4; k < (int)g_KeyConfig.dwEntryCount; ++k)
            if (isDown(k)) m_wButton |= (uint16_t)(1 << (k - 4));
    }
    return 1;
}

bool cInput::AxisPressed(const JOYINFOEX& state, int code)
{
    switch (code) {
    case AXIS_LEFT:  return state.dwXpos <= (DWORD)JOY_LOW;
    case AXIS_RIGHT: return state.dwXpos >= (DWORD)JOY_HIGH;
    case AXIS_UP:    return state.dwYpos <= (DWORD)JOY_LOW;
    case AXIS_DOWN:  return state.dwYpos >= (DWORD)JOY_HIGH;
    }
    return false;
}

void cInput::SetButtonMasks()
{
    for (int i = 0; i < BUTTON_COUNT; ++i) m_wButtonMasks[i] = (uint16_t)(1 << i);
}

void cInput::SetRepeat(int delay, int interval)
{
    m_nRepeatDelay = delay;
    m_nRepeatInterval = interval;
}

void cInput::AutoRepeat()
{
    uint16_t previous = (uint16_t)(m_wDirectionHistory & 15);
    m_wDirectionHistory = (uint16_t)((m_wDirectionHistory << 4) | (m_wDirection & 15));
    // A direction reports when it changes, then after the delay once every interval.
    auto repeat = [&](uint16_t axisBits, int& counter) {
        if ((m_wDirection & axisBits) != (previous & axisBits)) {
            counter = 0;
            return;
        }
        ++counter;
        bool due = counter >= m_nRepeatDelay && m_nRepeatInterval > 0 && counter % m_nRepeatInterval == 0;
        if (!due) m_wDirection &= (uint16_t)~axisBits;
    };
    repeat(DIR_LEFT | DIR_RIGHT, m_nRepeatX);
    repeat(DIR_UP | DIR_DOWN, m_nRepeatY);
}

void cInput::PressEdge(int mask)
{
    if (mask == 0) mask = 0xFF;
    uint16_t entry = m_wButton;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        uint16_t bit = (uint16_t)(1 << i);
        if (!(mask & bit)) continue;
        if (m_nEdgeLatch == 1 && (entry & bit)) m_wButton &= (uint16_t)~bit;
        if ((m_wButton & bit) && m_nEdgeLatch == 0) {
            m_nEdgeLatch = 1;
            return;
        }
    }
    if (!(entry & mask)) m_nEdgeLatch = 0;
    else m_wButton &= (uint16_t)~mask;
}

void cInput::ClearDirection()
{
    m_wDirection = 0;
    m_nKeypad = KEYPAD_NONE;
}

void cInput::ClearButtons() { m_wButton = 0; }

void cInput::RecordHistory()
{
    const uint16_t values[2] = { m_wDirection, m_wButton };
    for (int r = 0; r < 2; ++r) {
        ValueRun& current = m_Rings[r][m_nRingPos[r]];
        if (current.wValue == values[r]) {
            if (current.dwFrames < (uint32_t)INT_MAX) ++current.dwFrames;
            continue;
        }
        m_nRingPos[r] = (m_nRingPos[r] + 1) % VALUE_RING_LENGTH;
        m_Rings[r][m_nRingPos[r]] = ValueRun{ values[r], 1 };
    }
}

uint16_t cInput::ValueAgo(int ring, int frames) const
{
    if (ring < 0 || ring > 1) return 0;
    int pos = m_nRingPos[ring];
    long long a = (long long)frames + 1;
    for (int i = 0; i < VALUE_RING_LENGTH; ++i) {
        if (a <= (long long)m_Rings[ring][pos].dwFrames) break;
        a -= m_Rings[ring][pos].dwFrames;
        pos = (pos + VALUE_RING_LENGTH - 1) % VALUE_RING_LENGTH;
    }
    return m_Rings[ring][pos].wValue;
}

void cInput::ClearHistory()
{
    memset(m_Rings, 0, sizeof(m_Rings));
    m_nRingPos[0] = m_nRingPos[1] = 0;
}

void cInput::RecordKeyStates() { m_cKeys.Record(m_wDirection, m_wButton); }

void cInput::ClearKeyStates() { m_cKeys.Clear(); }

int GetDirection(uint16_t bits)
{
    int keypad = (bits & DIR_LEFT) ? 4 : (bits & DIR_RIGHT) ? 6 : 5;
    if (bits & DIR_UP) keypad -= 3;
    else if (bits & DIR_DOWN) keypad += 3;
    return keypad;
}

void PollInput(cVector<cInput>& devices)
{
    cInput& player = devices.At(0);
    if (g_KeyConfig.bUseConfig) player.PollConfig(1, 60);
    else player.PollFixed(0, 3, 60);
    if (IsInputReported()) ReportKeys(player);
}

void AskAbsentJoysticks(cVector<cInput>& devices)
{
    devices.At(0).AskAbsentJoysticks(g_KeyConfig.bUseConfig ? (int)g_KeyConfig.dwJoystickCount : 1);
}

bool IsInputReported()
{
    const char* value = getenv("VORNELDA_INPUT_REPORT");
    return value && value[0];
}
