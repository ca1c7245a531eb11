// Keyboard and joystick polling, the key configuration, auto-repeat, press edges and the input
// histories that the flows' key conditions read.
#include "game/app/Input.h"
#include "core/Report.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

cKeyConfig      g_KeyConfig;
cVector<cInput> g_vInput(1);

namespace {

const InputSources s_PlatformSources = { GetAsyncKeyState, joyGetPosEx, joyGetDevCapsA };
const InputSources* s_lpSources = &s_PlatformSources;

// The fixed mapping's button keys, buttons 1 to 8.
const int FIXED_BUTTON_KEYS[BUTTON_COUNT] = { 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F' };
// The configuration's twelve commands with their default keys, as the report log names them.
const int KEY_COMMAND_COUNT = 12;
const struct { const char* lpCommand; uint16_t wKey; const char* lpKey; } KEY_COMMANDS[KEY_COMMAND_COUNT] = {
    { "left", VK_LEFT, "Left" },   { "right", VK_RIGHT, "Right" }, { "up", VK_UP, "Up" },   { "down", VK_DOWN, "Down" },
    { "button 1", 'Z', "Z" },      { "button 2", 'X', "X" },       { "button 3", 'C', "C" }, { "button 4", 'V', "V" },
    { "button 5", 'A', "A" },      { "button 6", 'S', "S" },       { "button 7", 'D', "D" }, { "button 8", 'F', "F" },
};
static_assert(sizeof(KEY_COMMANDS) / sizeof(KEY_COMMANDS[0]) == sizeof(cKeyConfig::Entries) / sizeof(KeyConfigEntry),
              "one row per entry of the file");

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

// How many buttons each joystick the configuration reads has: -1 when it does not answer.
void CountJoystickButtons(const cKeyConfig& config, int (&buttons)[MAX_JOYSTICKS])
{
    for (int j = 0; j < MAX_JOYSTICKS; ++j) {
        buttons[j] = -1;
        if ((uint32_t)j >= config.dwJoystickCount) continue;
        JOYINFOEX state = {};
        state.dwSize = sizeof(state);
        state.dwFlags = JOY_RETURNBUTTONS;
        if (s_lpSources->lpJoystick((UINT)j, &state) != JOYERR_NOERROR) continue;
        JOYCAPSA caps = {};
        // A joystick that answers but tells no count may have any button.
        bool counted = s_lpSources->lpJoystickCaps((UINT_PTR)j, &caps, sizeof(caps)) == JOYERR_NOERROR;
        buttons[j] = counted ? (int)caps.wNumButtons : 32;
    }
}

// Why no key presses the command of entry k, or "" when one does.
std::string WhyCommandHasNoKey(const cKeyConfig& config, int k, const int (&buttons)[MAX_JOYSTICKS])
{
    const KeyConfigEntry& entry = config.Entries[k];
    if (k >= 4 && (uint32_t)k >= config.dwEntryCount)
        return FormatText("beyond the %u entries the file counts", (unsigned)config.dwEntryCount);
    if (entry.dwDevice == KEY_DEVICE_KEYBOARD)
        return entry.wCode >= 1 && entry.wCode <= 254 ? "" : FormatText("keyboard code %u", (unsigned)entry.wCode);
    if (entry.dwDevice >= (uint32_t)MAX_JOYSTICKS) return FormatText("device %u", (unsigned)entry.dwDevice);
    int j = (int)entry.dwDevice, count = buttons[j];
    if ((uint32_t)j >= config.dwJoystickCount)
        return FormatText("joystick %d, beyond the %u joysticks read", j, (unsigned)config.dwJoystickCount);
    if (count < 0) return FormatText("joystick %d, which does not answer", j);
    bool axis = k < 4 && (entry.wCode == AXIS_LEFT || entry.wCode == AXIS_RIGHT || entry.wCode == AXIS_UP ||
                          entry.wCode == AXIS_DOWN);
    uint32_t present = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
    if (axis || (entry.wCode & present)) return "";
    return FormatText("joystick %d code %u, not one of its %d buttons", j, (unsigned)entry.wCode, count);
}

void ValidateKeyConfig(cKeyConfig& config, const char* path)
{
    if (config.dwJoystickCount > (uint32_t)MAX_JOYSTICKS) config.dwJoystickCount = MAX_JOYSTICKS;
    if (config.dwEntryCount > (uint32_t)KEY_COMMAND_COUNT) config.dwEntryCount = KEY_COMMAND_COUNT;
    if (!config.bUseConfig) return;
    int buttons[MAX_JOYSTICKS];
    CountJoystickButtons(config, buttons);
    for (int k = 0; k < KEY_COMMAND_COUNT; ++k) {
        std::string why = WhyCommandHasNoKey(config, k, buttons);
        if (why.empty()) continue;
        config.Entries[k] = KeyConfigEntry{ KEY_DEVICE_KEYBOARD, KEY_COMMANDS[k].wKey, 0 };
        WriteReport("%s : %s (%s) cannot be pressed; it takes its default key %s", path, KEY_COMMANDS[k].lpCommand,
                    why.c_str(), KEY_COMMANDS[k].lpKey);
    }
    config.dwEntryCount = KEY_COMMAND_COUNT;
}

} // namespace

void SetInputSources(const InputSources* sources) { s_lpSources = sources ? sources : &s_PlatformSources; }

bool IsKeyDown(int key) { return (s_lpSources->lpKeyState(key) & 0x8000) != 0; }

bool ReadKeyConfig(const char* path, cKeyConfig& config)
{
    FILE* fp = fopen(path, "rb");
    if (!fp) return false;
    size_t n = fread(&config, 1, sizeof(config), fp);
    (void)n;
    fclose(fp);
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
    m_bJoystick = m_nRetry = 0;
}

// The presence rule shared by both pollings: an absent joystick is tried again only after its
// countdown, which keeps a machine without one from asking the driver every frame.
bool cInput::ReadJoystick(UINT id, int retry, JOYINFOEX& state)
{
    if (!m_bJoystick && m_nRetry > 0) {
        --m_nRetry;
        return false;
    }
    memset(&state, 0, sizeof(state));
    state.dwSize = sizeof(state);
    state.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    if (s_lpSources->lpJoystick(id, &state) != JOYERR_NOERROR) {
        m_bJoystick = 0;
        m_nRetry = 2 * retry;
        return false;
    }
    m_bJoystick = 1;
    return true;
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
    for (int j = 0; j < joysticks && j < MAX_JOYSTICKS; ++j) read[j] = ReadJoystick((UINT)j, retry, states[j]);

    auto isDown = [&](int k) {
        const KeyConfigEntry& entry = g_KeyConfig.Entries[k];
        if (entry.dwDevice == KEY_DEVICE_KEYBOARD) return IsKeyDown(entry.wCode);
        if (entry.dwDevice >= (uint32_t)joysticks || entry.dwDevice >= (uint32_t)MAX_JOYSTICKS) return false;
        if (!read[entry.dwDevice]) return false;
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

bool IsInputReported()
{
    const char* value = getenv("VORNELDA_INPUT_REPORT");
    return value && value[0];
}
