// Writes the tour project: the sample's media, the tour's pictures and its two files that cannot
// be read, and its documents (the sample's database with the tour's entries, system settings of
// finite lives, a road of three worlds) with its stages.
#include "tools/samplegen/TourProject.h"
#include "tools/samplegen/BmpFile.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/SampleProject.h"
#include "tools/samplegen/TourPalette.h"
#include "tools/samplegen/TourStages.h"
#include "tools/samplegen/WaveFile.h"

const char* const TourAreaPicturePaths[3] = {
    "bmp\\picture\\Area1.bmp", "bmp\\picture\\Area2.bmp", "bmp\\picture\\Area3.bmp",
};
const char* const TOUR_BROKEN_PICTURE_PATH = "bmp\\picture\\Broken.bmp";
const char* const TOUR_BROKEN_SOUND_PATH = "wave\\Broken.wav";

void FillTourDatabase(cEdDatabase& db)
{
    FillSampleDatabase(db);
    const char* const areas[] = { "エリア１", "エリア２", "エリア３" };
    for (int i = 0; i < 3; ++i) db.m_vPicture.push_back(MediaEntry<cEdPicture>(areas[i], TourAreaPicturePaths[i]));
    db.m_vPicture.push_back(MediaEntry<cEdPicture>("壊れた絵", TOUR_BROKEN_PICTURE_PATH));
    db.m_vSound.push_back(MediaEntry<cEdSound>("壊れた音", TOUR_BROKEN_SOUND_PATH));
    db.m_vEffect.push_back(SpriteEffect("ゆっくり爆発", "bmp\\effect\\Explosion.bmp", 10));
}

namespace {

void FillTourSystem(cEdSystem& system)
{
    FillSampleSystem(system);
    system.m_strTitle = "ヴォルネルダ 全ルート巡り";
    const int lives[] = { TOUR_STORY_LIVES, TOUR_CHALLENGE_LIVES, TOUR_FREE_LIVES };
    for (int mode = 0; mode < 3; ++mode) {
        system.m_nnLives[mode] = lives[mode];
        system.m_bbInfiniteLives[mode] = 0;
    }
    system.m_bMapOnDeath = 1;               // a miss in the story opens the miss menu
    system.m_bClear1UP = 0;                 // a clear's score gives no life: the lives count only misses
    system.m_nWorldCount = TOUR_COURSE_COUNT;
    system.m_bAllWorlds = 0;                // a course opens once the one before it is cleared
}

// The road runs east from the house along a strait: walking right leads onto each world in turn.
const char* const s_MapRows[] = {
    "====================", "=~~~~~~~~~~~~~~~~~~=", "=~~~~~~~~~~~~~~~~~~=", "=~~~~~~~~~~~~~~~~~~=",
    "=~~~~~~~~~~~~~~~~~~=", "=~~~~~~~~~~~~~~~~~~=", "=~~~~~~~~~~~~~~~~~~=", "=~###########~~~~~~=",
    "=~~~~~~~~~~~~~~~~~~=", "=~~~~~~~~~~~~~~~~~~=", "=~~~~~~~~~~~~~~~~~~=", "=~~~~~~~~~~~~~~~~~~=",
    "=~~~~~~~~~~~~~~~~~~=", "=~~~~~~~~~~~~~~~~~~=", "====================",
};

void FillTourWorldMap(cEdWorldMap& map)
{
    map.SetDefault();
    map.m_strName = "巡りの道";
    DrawWorldMap(map, s_MapRows, sizeof(s_MapRows) / sizeof(s_MapRows[0]));
    map.m_nStartX = TOUR_MAP_START.x;
    map.m_nStartY = TOUR_MAP_START.y;
    cEdWorldEventPage chain = Page(WORLD_EVENT_WORLD, EVG_STAGE, 1, "三つのエリア", TourChainPaths[0], 0);
    chain.m_bPlayAfterClear = 1;
    map.m_Events.clear();
    map.m_Events.push_back(Event(TOUR_MAP_START.x, TOUR_MAP_START.y, "家",
                                 { Page(WORLD_EVENT_ROAD, EVG_HOUSE, 0, "", "", 0) }));
    map.m_Events.push_back(Event(TOUR_CHAIN_WORLD.x, TOUR_CHAIN_WORLD.y, "ワールド1", { chain }));
    map.m_Events.push_back(Event(TOUR_DOOR_WORLD.x, TOUR_DOOR_WORLD.y, "ワールド2",
                                 { Page(WORLD_EVENT_WORLD, EVG_CAVE, 2, "扉", TourDoorPaths[0], 0) }));
    map.m_Events.push_back(Event(TOUR_AIM_WORLD.x, TOUR_AIM_WORLD.y, "ワールド3",
                                 { Page(WORLD_EVENT_WORLD, EVG_TOWER, 3, "狙い撃ち", TOUR_AIM_PATH, 0) }));
}

// The area pictures, and a picture and a sound whose files end inside their headers.
bool WriteTourMedia(const std::string& folder, std::string& error)
{
    for (int area = 1; area <= 3; ++area) {
        cIndexedImage image;
        if (!MakeAreaPicture(area, image, error)) return false;
        std::vector<uint8_t> bytes = EncodeBmp8(image, SamplePalette());
        if (!WriteBytes(folder, TourAreaPicturePaths[area - 1], bytes.data(), bytes.size(), error)) return false;
    }
    std::vector<uint8_t> picture = EncodeBmp8(cIndexedImage(16, 16), SamplePalette());
    std::vector<uint8_t> sound = EncodeWave(std::vector<float>(100, 0.0f));
    const size_t cut = 30;          // inside the BITMAPINFOHEADER, inside the "fmt " chunk
    return WriteBytes(folder, TOUR_BROKEN_PICTURE_PATH, picture.data(), cut, error) &&
           WriteBytes(folder, TOUR_BROKEN_SOUND_PATH, sound.data(), cut, error);
}

}  // namespace

bool WriteTourProject(const std::string& folder, std::string& error)
{
    return CheckTourMaps(error) && WriteSampleMedia(folder, error) && WriteTourMedia(folder, error) &&
           WriteProjectDocuments(folder, { FillTourDatabase, FillTourSystem, FillTourWorldMap, MakeTourPaletteLists,
                                           MakeTourStages }, error);
}
