// Player input: the keyboard and up to eight joysticks read once per frame into a cInput (four
// direction bits, eight button bits) through the fixed mapping or the key configuration of
// user_data\KeyConfig.dat, with what the menus, the stage and the flows' key conditions derive
// from it: keypad direction, auto-repeat, press edges, value rings and key-state histories.
#pragma once
#include "game/play/KeyHistory.h"
#include "core/Vector.h"
#include <windows.h>
#include <mmsystem.h>
#include <cstdint>

// Direction bits.
enum { DIR_LEFT = DIR_BIT_LEFT, DIR_RIGHT = DIR_BIT_RIGHT, DIR_UP = DIR_BIT_UP, DIR_DOWN = DIR_BIT_DOWN };

const int BUTTON_COUNT            = 8;
const int VALUE_RING_LENGTH       = 32;
const int KEYPAD_NONE             = 5;

// One run of a value ring: a direction or button word and the frames it was held.
struct ValueRun {
    uint16_t wValue;
    uint32_t dwFrames;
};

// The key configuration file: exactly 108 bytes, little-endian, no version word.
struct KeyConfigEntry {
    uint32_t dwDevice;          // 0..7 joystick number, KEY_DEVICE_KEYBOARD = keyboard
    uint16_t wCode;             // virtual-key code, joystick axis code or button mask
    uint16_t wReserved;
};
struct cKeyConfig {
    KeyConfigEntry Entries[12]; // left, right, up, down, buttons 1 to 8
    uint32_t       dwEntryCount;
    uint32_t       dwJoystickCount;
    uint32_t       bUseConfig;  // 0: the fixed mapping
};
static_assert(sizeof(cKeyConfig) == 108, "KeyConfig.dat is 108 bytes");

const uint32_t KEY_DEVICE_KEYBOARD = 8;
const int      MAX_JOYSTICKS       = 8;
// Joystick axis codes of the configuration.
enum { AXIS_LEFT = 256, AXIS_RIGHT = 512, AXIS_UP = 1024, AXIS_DOWN = 2048 };

// False when the file cannot be opened; a short file leaves the rest as it was. The counts are
// kept within the twelve entries and eight joysticks. When the configuration is in use, a command
// that no key can press (an unknown device, a key code outside 1..254, a joystick beyond the
// number read, a joystick code 0 or one that names no button of the joystick, a button beyond the
// entry count) takes its default key instead, and the report log names each one: a file must not
// leave the player with Escape alone. A joystick that does not answer keeps its entries: it is
// asked for again while the game runs (its codes checked once it answers), and meanwhile its
// commands answer to their default keys. The report log names each key that two commands share.
bool ReadKeyConfig(const char* path, cKeyConfig& config);
void DefaultKeyConfig(cKeyConfig& config);

// The devices the input reads, replaceable by tests (there is no joystick here).
struct InputSources {
    SHORT    (WINAPI* lpKeyState)(int key);
    MMRESULT (WINAPI* lpJoystick)(UINT id, LPJOYINFOEX info);
    MMRESULT (WINAPI* lpJoystickCaps)(UINT_PTR id, LPJOYCAPSA caps, UINT size);
};
void SetInputSources(const InputSources* sources);      // null: the platform's
// A key read directly, besides the player's input (the pause key, F1 and F2, F3).
bool IsKeyDown(int key);

// One player's input. The first two words are the direction and button bits of the frame: the
// sound of the menu cursor and the replays read and write exactly these.
struct cInput {
    cInput();

    int  PollFixed(int joystick, int sources, int retry);
    int  PollConfig(int devices, int retry);
    // Between frames: each absent joystick of the first ones given that the next poll would ask for
    // again is asked now, so that the time the driver takes to look for it falls in the wait for the
    // next frame, not between a frame's poll and its picture. The next poll takes the answer: one
    // that did not answer counts as not answering then; one that did is read by it as usual.
    void AskAbsentJoysticks(int joysticks);
    static bool AxisPressed(const JOYINFOEX& state, int code);
    void SetButtonMasks();
    void SetRepeat(int delay, int interval);
    void AutoRepeat();
    void PressEdge(int mask);
    void ClearDirection();
    void ClearButtons();
    void RecordHistory();
    uint16_t ValueAgo(int ring, int frames) const;
    void ClearHistory();
    void RecordKeyStates();
    void ClearKeyStates();

    uint16_t m_wDirection;                  // DIR_* bits
    uint16_t m_wButton;                     // bit i = button i + 1
    uint16_t m_wDirectionHistory;           // the last four frames' directions, newest low
    ValueRun m_Rings[2][VALUE_RING_LENGTH]; // 0 directions, 1 buttons
    int      m_nRingPos[2];
    cKeyHistories m_cKeys;                  // what the flows' key conditions read
    int      m_nKeypad;                     // 1..9 as on a numeric keypad, 5 = none
    int      m_nRepeatX, m_nRepeatY;        // frames the horizontal / vertical direction held
    int      m_nRepeatDelay, m_nRepeatInterval;
    int      m_nEdgeLatch;                  // 1 while a reported button group is held
    uint16_t m_wButtonMasks[BUTTON_COUNT];  // joystick button of each button
    int      m_bJoystick[MAX_JOYSTICKS];    // the joystick's last read succeeded
    int      m_nRetry[MAX_JOYSTICKS];       // frames before an absent joystick is read again
    int      m_bAskedAbsent[MAX_JOYSTICKS]; // asked between frames, it did not answer

private:
    bool ReadJoystick(UINT id, int retry, JOYINFOEX& state);
    bool AskJoystick(UINT id, JOYINFOEX& state);
};

// Keypad direction 1..9 of direction bits.
int GetDirection(uint16_t bits);
// Once per frame: the configuration on player 1 when it is in use, else the fixed mapping.
void PollInput(cVector<cInput>& devices);
// Once per frame, after its picture is shown: the joysticks the next PollInput reads, absent ones
// asked for (cInput::AskAbsentJoysticks).
void AskAbsentJoysticks(cVector<cInput>& devices);
// Runs that drive the game with key events wait for what it read and what that moved: with
// VORNELDA_INPUT_REPORT set, every change of the keys read goes to the report log ("Keys : Up B1
// Space", "Keys : none"), and so do the menu cursor's moves, the map walker's steps, each step of a
// value in the options and, in a command that holds the game until button 1, its wait for the
// button and the press that ended it.
bool IsInputReported();

extern cKeyConfig      g_KeyConfig;
extern cVector<cInput> g_vInput;            // element 0 is player 1
