// Fixed paths of the project files relative to the project folder, the document extensions,
// the colour names, and the first-start copy of the factory folder default\ to data\.
#pragma once
#include "model/ChoiceList.h"
#include <windows.h>
#include <string>

enum ProjectPathIndex {
    PATH_DATA,                  // "data\"
    PATH_DEFAULT,               // "default\"
    PATH_STAGE_OLD_VERSION,     // older stages moved aside on save
    PATH_WORK,                  // backup of a stage during an overwrite
    PATH_EDIT_CONFIG,
    PATH_PRJ_OPTION,            PATH_PRJ_OPTION_DEFAULT,
    PATH_COMMON_PALETTE,        PATH_COMMON_PALETTE_DEFAULT,
    PATH_VAL_INFO,              PATH_VAL_INFO_DEFAULT,
    PATH_STAGE_TEMPLATE,        PATH_STAGE_TEMPLATE_DEFAULT,
    PATH_WORLD_MAP,             PATH_WORLD_MAP_DEFAULT,
    PATH_DB_ANIME_SET,          PATH_DB_ANIME_SET_DEFAULT,
    PATH_DB_ANIME,              PATH_DB_ANIME_DEFAULT,
    PATH_DB_BMP_CHARA_EXC,      PATH_DB_BMP_CHARA_EXC_DEFAULT,
    PATH_DB_SWORD_TYPE,         PATH_DB_SWORD_TYPE_DEFAULT,
    PATH_DB_EFFECT,             PATH_DB_EFFECT_DEFAULT,
    PATH_DB_CHARA_EFFECT,       PATH_DB_CHARA_EFFECT_DEFAULT,
    PATH_DB_SCR_EFFECT,         PATH_DB_SCR_EFFECT_DEFAULT,
    PATH_DB_PICTURE,            PATH_DB_PICTURE_DEFAULT,
    PATH_DB_SOUND,              PATH_DB_SOUND_DEFAULT,
    PATH_DB_BGM,                PATH_DB_BGM_DEFAULT,
    PATH_SYSTEM,                PATH_SYSTEM_DEFAULT,
    PATH_CHALLENGE_STAGE_STEM,  // "data\stg4\c"
    PATH_USER_STORY,
    PATH_USER_CHALLENGE,
    PATH_USER_FREE,
    PATH_STORY_SLOT_STEM,
    PATH_CHALLENGE_DATA,
    PATH_OPTION,
    PATH_USER_DATA,
    PATH_KEY_CONFIG,
    PATH_BOOT,
    PROJECT_PATH_COUNT
};

enum FileExtensionIndex {
    EXT_COMMON_PALETTE,         // "cplt4"
    EXT_STAGE,                  // "stg4", followed by "_" and the data version
    EXT_STAGE_PALETTE,          // "plt4"
    EXT_RANKING,                // "rkg"
    FILE_EXTENSION_COUNT
};

extern const char* const ProjectPaths[PROJECT_PATH_COUNT];
extern const char* const FileExtensions[FILE_EXTENSION_COUNT];
extern const ChoiceList ColourNames;

// The stage of a challenge course's first area: "data\stg4\c07-1.stg4" for course 7 (the loader
// takes its newest numbered file, c07-1.stg4_616).
std::string CourseStageName(int course);

// Makes data\ from default\ on first start, after asking; true when data\ exists afterwards.
bool CreateDefaultData(HWND owner);
