// The project files of the sample, made through the project's own records and written by their
// own writers, so that both programs read exactly what the editor would have saved: the ten
// database lists, the system settings, the world map and the common variable names. The records
// are filled into the programs' global documents (the system settings check their music choices
// against the global database).
#pragma once
#include "model/EdValInfo.h"
#include "model/ProjectGlobals.h"
#include "tools/samplegen/StageContent.h"
#include <string>


// Entries of the sample database that the palette's characters and commands name, in the order
// FillSampleDatabase lays them out.
enum SampleAnimeSet { ANIME_SET_WALKER, ANIME_SET_FLAPPER, ANIME_SET_SLOW };
enum SampleAnime { ANIME_NONE, ANIME_JUMP, ANIME_ATTACK, ANIME_HURT, ANIME_SHOT };
enum SampleEffect { EFFECT_ENTRY_NONE, EFFECT_ENTRY_EXPLOSION, EFFECT_ENTRY_SPARKLE, EFFECT_ENTRY_SMOKE };
enum SampleCharaEffect { CHARA_EFFECT_ENTRY_NONE, CHARA_EFFECT_ENTRY_BLINK, CHARA_EFFECT_ENTRY_BURST,
                         CHARA_EFFECT_ENTRY_SPIN };

void FillSampleDatabase(cEdDatabase& database);
void FillSampleSystem(cEdSystem& system);
void FillSampleWorldMap(cEdWorldMap& map);
void FillSampleVariableNames(cVector<cEdValInfo>& names);

// Writes the files into data\ and default\ (the factory copy) of the folder: also the common
// palette, the project options, the stages (each also as a challenge course) and the template
// of new stages.
bool WriteProjectData(const std::string& folder, std::string& error);
