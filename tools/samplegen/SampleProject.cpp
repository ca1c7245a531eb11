// Writes the sample project: the folder layout of a project, then every file in turn.
#include "tools/samplegen/SampleProject.h"
#include "tools/samplegen/BlendTables.h"
#include "tools/samplegen/BmpFile.h"
#include "tools/samplegen/Music.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/Sounds.h"
#include "tools/samplegen/StageContent.h"
#include "tools/samplegen/SystemIni.h"
#include "tools/samplegen/WaveFile.h"
#include "core/DataStream.h"
#include <cstdio>
#include <windows.h>
#include <functional>
#include <vector>

namespace {

// Folders of a project that the sample fills (the programs make the rest on first start).
const char* const s_Folders[] = {
    "data", "data\\database", "data\\stg4", "data\\stg4\\old_ver", "data\\work", "data\\plt4",
    "default", "default\\database", "default\\stg4",
    "bmp", "bmp\\back", "bmp\\chara_sp", "bmp\\effect", "bmp\\picture", "bmp\\sword", "bmp\\convert",
    "bmp\\plt", "bmp\\hbt", "wave", "bgm", "e_bmp",
};

// One picture to write: its path relative to the project folder and the function that draws it.
// The function returns false and sets the error text when it cannot.
struct PictureFile {
    std::string strPath;
    std::function<bool(cIndexedImage&, std::string&)> make;
    bool bToolbar = false;          // written with the toolbar palette
};

// Wraps a drawing function that has no way to report failure, so it fits the same table as those
// that do. The wrapper always returns true and leaves the error alone.
std::function<bool(cIndexedImage&, std::string&)> Plain(std::function<cIndexedImage()> make)
{
    return [make](cIndexedImage& image, std::string&) { image = make(); return true; };
}

// Only collects paths and functions. Nothing is drawn until WritePictures calls each entry, so one
// image is held at a time.
std::vector<PictureFile> PictureFiles()
{
    std::vector<PictureFile> files;
    files.push_back({ "bmp\\plt\\Palette.bmp", Plain(MakePaletteBitmap) });
    // The editor's bitmap converter matches colours against this table.
    files.push_back({ "bmp\\plt\\Palette2.bmp", Plain(MakePaletteBitmap) });
    files.push_back({ "bmp\\Block.bmp", Plain(MakeBlockSheet) });
    files.push_back({ "bmp\\Item.bmp", Plain(MakeItemSheet) });
    // Draws the full item sheet again as the source, so the small icons follow any change to the
    // large ones.
    files.push_back({ "bmp\\Item_Mini.bmp", Plain([] { return MakeItemMiniSheet(MakeItemSheet()); }) });
    files.push_back({ "bmp\\Shot.bmp", Plain(MakeShotSheet) });
    // Passed without Plain, because this function itself takes the image and error text and can
    // fail.
    files.push_back({ "bmp\\Mark.bmp", MakeMarkSheet });
    files.push_back({ "bmp\\Debug.bmp", MakeDebugSheet });
    files.push_back({ "bmp\\Window.bmp", MakeWindowPicture });
    files.push_back({ "bmp\\StatusWindow.bmp", Plain(MakeStatusWindowPicture) });
    files.push_back({ "bmp\\Title.bmp", MakeTitlePicture });
    files.push_back({ "bmp\\GameMode.bmp", MakeGameModePicture });
    files.push_back({ "bmp\\Accessory.bmp", Plain(MakeAccessorySheet) });
    files.push_back({ "bmp\\Symbol.bmp", Plain(MakeSymbolSheet) });
    files.push_back({ "bmp\\Word.bmp", MakeWordSheet });
    files.push_back({ "bmp\\WorldMapChip.bmp", Plain(MakeWorldMapChipSheet) });
    files.push_back({ "bmp\\WorldEvent.bmp", Plain(MakeWorldEventSheet) });
    files.push_back({ "bmp\\WorldBack.bmp", Plain(MakeWorldBackPicture) });
    files.push_back({ "bmp\\back\\Sky.bmp", Plain(MakeSkyBackground) });
    files.push_back({ "bmp\\back\\Mountains.bmp", Plain(MakeMountainBackground) });
    files.push_back({ "bmp\\back\\Hills.bmp", Plain(MakeHillBackground) });
    files.push_back({ "bmp\\back\\Cave.bmp", Plain(MakeCaveBackground) });
    files.push_back({ "bmp\\chara_sp\\KingSlime.bmp", Plain(MakeBossSheet) });
    files.push_back({ "bmp\\sword\\Sword_L.bmp", Plain([] { return MakeSwordPicture(false); }) });
    files.push_back({ "bmp\\sword\\Sword_R.bmp", Plain([] { return MakeSwordPicture(true); }) });
    files.push_back({ "bmp\\effect\\Explosion.bmp", Plain([] { return MakeEffectPicture(EFFECT_EXPLOSION); }) });
    files.push_back({ "bmp\\effect\\Sparkle.bmp", Plain([] { return MakeEffectPicture(EFFECT_SPARKLE); }) });
    files.push_back({ "bmp\\effect\\Smoke.bmp", Plain([] { return MakeEffectPicture(EFFECT_SMOKE); }) });
    files.push_back({ "bmp\\picture\\Elder.bmp", MakeElderPicture });
    files.push_back({ "bmp\\picture\\TreasureMap.bmp", Plain(MakeTreasureMapPicture) });
    // Each toolbar is a run of tools: the first one and how many follow on from it, counting the
    // first.
    const struct { const char* path; int first, count; } toolbars[] = {
        { "e_bmp\\ToolBar_Palette.bmp", TOOL_BLOCK_PALETTE, 3 },
        { "e_bmp\\ToolBar_TestPlay.bmp", TOOL_TEST_PLAY, 2 },
        { "e_bmp\\ToolBar_WorldPalette.bmp", TOOL_CHIP_PALETTE, 2 },
        { "e_bmp\\ToolBar_Pen.bmp", TOOL_PEN, 5 },
        { "e_bmp\\ToolBar_PltEdit.bmp", TOOL_RIGHT_EDIT, 2 },
    };
    for (const auto& t : toolbars) {
        // Copied into plain numbers so the lambda can hold them by value. The table is local and
        // gone by the time the picture is drawn.
        int first = t.first, count = t.count;
        files.push_back({ t.path, Plain([first, count] { return MakeToolbarPicture(first, count); }), true });
    }
    // Sheets count from 1, giving Character1.bmp to Character8.bmp. The number is captured by
    // value, since the loop has ended when the lambda runs.
    for (int sheet = 1; sheet <= 8; ++sheet) {
        files.push_back({ "bmp\\Character" + std::to_string(sheet) + ".bmp",
                          Plain([sheet] { return MakeCharacterSheet(sheet); }) });
    }
    return files;
}

bool MakeProjectFolders(const std::string& folder, std::string& error)
{
    // The result is not checked, as the folder may well exist. If it could not be made, the first
    // subfolder below fails and reports it.
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* sub : s_Folders) {
        std::string path = folder + "\\" + sub;
        // An existing folder counts as success, so the sample can be written over an earlier one.
        // Only one level is made per call, which is why s_Folders lists each parent before its
        // children.
        if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            error = "cannot make the folder " + path;
            return false;
        }
    }
    return true;
}

bool WritePictures(const std::string& folder, std::string& error)
{
    for (const PictureFile& file : PictureFiles()) {
        cIndexedImage image;
        if (!file.make(image, error)) {
            // Puts the file's path in front of the maker's own message, which does not say which
            // picture it belongs to.
            error = file.strPath + ": " + error;
            return false;
        }
        // The image holds only colour numbers, so the palette chosen here decides what they look
        // like.
        std::vector<uint8_t> bytes = EncodeBmp8(image, file.bToolbar ? ToolbarPalette() : SamplePalette());
        if (!WriteBytes(folder, file.strPath, bytes.data(), bytes.size(), error)) return false;
    }
    return true;
}

bool WriteSounds(const std::string& folder, std::string& error)
{
    std::vector<const SoundFile*> sounds;
    // System sounds are added without a test, so each of them must have a make function; the loop
    // below calls it directly.
    for (const SoundFile& file : SystemSounds) sounds.push_back(&file);
    // A database sound without a make function gets no file here, though FillSampleDatabase still
    // lists it.
    for (const SoundFile& file : DatabaseSounds) if (file.make) sounds.push_back(&file);
    for (const SoundFile* file : sounds) {
        std::vector<uint8_t> bytes = EncodeWave(file->make());
        if (!WriteBytes(folder, file->strPath, bytes.data(), bytes.size(), error)) return false;
    }
    return true;
}

bool WriteMusic(const std::string& folder, std::string& error)
{
    for (const MusicFile& file : MusicFiles) {
        // Such a piece stays in the database's music list but has nothing to generate.
        if (!file.make) continue;
        std::vector<uint8_t> bytes = EncodeMidi(file.make());
        if (!WriteBytes(folder, file.strPath, bytes.data(), bytes.size(), error)) return false;
    }
    return true;
}

bool WriteBlendTables(const std::string& folder, std::string& error)
{
    for (int n = 0; n < COLOUR_OPTION_COUNT; ++n) {
        char name[32];
        // One table per colour option, numbered from 0 with two digits, so option 3 goes to
        // hbt03.dat.
        std::snprintf(name, sizeof(name), "bmp\\hbt\\hbt%02d.dat", n);
        std::vector<uint8_t> table = MakeBlendTable(n);
        if (!WriteBytes(folder, name, table.data(), table.size(), error)) return false;
    }
    return true;
}

bool WriteSystemIni(const std::string& folder, std::string& error)
{
    std::string text = MakeSystemIni();
    // Writes exactly the characters of the text, without a terminating zero.
    return WriteBytes(folder, "System.ini", text.data(), text.size(), error);
}

}  // namespace

bool WriteBytes(const std::string& folder, const std::string& relative, const void* lpData, size_t size,
                std::string& error)
{
    // The subfolder has to exist already, which is why the folders are made before any file. The
    // error text is touched only on failure.
    std::string path = folder + "\\" + relative;
    if (WriteFileReplacing(path.c_str(), lpData, size)) return true;
    error = "cannot write " + path;
    return false;
}

bool WriteSampleMedia(const std::string& folder, std::string& error)
{
    // Folders come first because all the other steps write into them. The chain ends at the first
    // step that fails, leaving that step's message in error.
    return MakeProjectFolders(folder, error) && WritePictures(folder, error) && WriteSounds(folder, error) &&
           WriteMusic(folder, error) && WriteBlendTables(folder, error) && WriteSystemIni(folder, error);
}

bool WriteSampleProject(const std::string& folder, std::string& error)
{
    // The stage maps are checked before any folder or file is written here, so a bad map stops the
    // run early. The project data comes last because it needs the folders that the media step
    // makes.
    return CheckStageMaps(error) && WriteSampleMedia(folder, error) && WriteProjectData(folder, error);
}
