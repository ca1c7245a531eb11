// The sample's sound effects: the 17 system sounds in the order of the system settings' sound
// list, and the sounds of the sound-effect database. Each is synthesized into a WAVE file
// under wave\.
#pragma once
#include <vector>

struct SoundFile {
    const char* strPath;            // relative to the project folder
    const char* strName;            // the database entry's name (Shift-JIS)
    std::vector<float> (*make)();
};

const int SYSTEM_SOUND_COUNT = 17;
// Cursor, decide, cancel, error, menu, save, page, damage, player down, enemy down, spring
// jump, message notice, message advance, warning count, stage clear, 1UP, ranking.
extern const SoundFile SystemSounds[SYSTEM_SOUND_COUNT];

enum DatabaseSound {
    DBSE_NONE, DBSE_JUMP, DBSE_COIN, DBSE_SHOT, DBSE_SWORD, DBSE_HIT, DBSE_POWER_UP, DBSE_EXPLOSION, DBSE_STOMP,
    DBSE_BREAK, DBSE_DOOR, DBSE_HEAL,
    DATABASE_SOUND_COUNT
};
// Entry 0 is the empty entry every database list starts with (no file).
extern const SoundFile DatabaseSounds[DATABASE_SOUND_COUNT];
