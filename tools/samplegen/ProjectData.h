// The project files of the sample, made through the project's own records and written by their
// own writers, so that both programs read exactly what the editor would have saved: the ten
// database lists, the system settings, the world map and the common variable names. The records
// are filled into the programs' global documents (the system settings check their music choices
// against the global database).
#pragma once
#include "model/EdValInfo.h"
#include "model/ProjectGlobals.h"
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/StageContent.h"
#include <initializer_list>
#include <string>
#include <vector>


// Entries of the sample database that the palette's characters and commands name, in the order
// FillSampleDatabase lays them out.
enum SampleAnimeSet { ANIME_SET_WALKER, ANIME_SET_FLAPPER, ANIME_SET_SLOW };
enum SampleAnime { ANIME_NONE, ANIME_JUMP, ANIME_ATTACK, ANIME_HURT, ANIME_SHOT };
enum SampleEffect { EFFECT_ENTRY_NONE, EFFECT_ENTRY_EXPLOSION, EFFECT_ENTRY_SPARKLE, EFFECT_ENTRY_SMOKE };
enum SamplePicture { PICTURE_NONE, PICTURE_ELDER, PICTURE_TREASURE_MAP, SAMPLE_PICTURE_COUNT };
enum SampleCharaEffect { CHARA_EFFECT_ENTRY_NONE, CHARA_EFFECT_ENTRY_BLINK, CHARA_EFFECT_ENTRY_BURST,
                         CHARA_EFFECT_ENTRY_SPIN };

void FillSampleDatabase(cEdDatabase& database);
// A picture, sound or music entry of the database: its name and file.
template<class T>
T MediaEntry(const char* name, const char* path)
{
    T entry;
    entry.m_strName = name;
    entry.m_strPath = path;
    return entry;
}
// A sprite effect of the 32x32 frames of an effect picture, each shown for frameTime tenths of a
// second.
cEdEffect SpriteEffect(const char* name, const char* path, int frameTime = 1);
void FillSampleSystem(cEdSystem& system);
void FillSampleWorldMap(cEdWorldMap& map);
void FillSampleVariableNames(cVector<cEdValInfo>& names);

// A world map's chips and cells drawn from rows of characters, one per cell: '=' deep sea,
// '~' water, 's' sand, '.' grass, 'T' forest, 't' trees, '^' mountain, 'o' rock, '#' road,
// 'b' bridge, '*' flowers; the chip list and the background are the sample's.
void DrawWorldMap(cEdWorldMap& map, const char* const* rows, int height);
// A page of a world map event: a world (with its start stage and the world whose clear makes it
// appear, 0 none), a road or a wall.
cEdWorldEventPage Page(WorldEventType type, MapEventGraphic graphic, int world, const char* name, const char* stage,
                       int condWorld);
cEdWorldEvent Event(int x, int y, const char* name, std::initializer_list<cEdWorldEventPage> pages);

// The stage file of an area of a challenge course (both from 1), relative to the project folder.
std::string CourseStagePath(int course, int area);
// What a project's documents are made of: each fills the editor's global document of its kind;
// the stages are every stage file of the project, the first also the template of new stages.
struct ProjectDocuments {
    void (*fillDatabase)(cEdDatabase&);
    void (*fillSystem)(cEdSystem&);
    void (*fillWorldMap)(cEdWorldMap&);
    SamplePaletteLists (*makePalette)();
    std::vector<SampleStage> (*makeStages)(const SamplePaletteLists&);
};
// Fills the editor's documents as the project says (the variable names and project options are
// the sample's) and writes them (database, system settings, world map, variable names, common
// palette, project options), every stage and the template of new stages into the folder's data
// and default (the factory copy) folders.
bool WriteProjectDocuments(const std::string& folder, const ProjectDocuments& project, std::string& error);
// The sample's documents and stages (each also as a challenge course), written as above.
bool WriteProjectData(const std::string& folder, std::string& error);
