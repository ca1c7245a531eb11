// The files a run's file dialogs are answered with.
#include "tests/editor/sequences/SequenceFixtures.h"
#include "model/EdStage.h"
#include "tests/editor/app/EditorTest.h"
#include "tests/support/TestFolder.h"
#include <windows.h>
#include <vector>

// Builds sample files in the current folder, then picks one of them, or a stage of the project, as
// the answer to a file dialog. MakeFixtures has to run first, because it records the project
// folder that FixtureFileFor puts in front of its answers and makes most of the files offered for
// opening. Paths are kept relative to that folder until an answer is returned.
const char FIXTURE_FOLDER[] = "seqfiles";
const char DAMAGED_STAGE[] = "seqfiles\\Damaged.stg4_616";
const char FIXTURE_PALETTE[] = "data\\plt4\\Sample.plt4";

namespace {

const char PICTURE[] = "seqfiles\\Picture.bmp";
const char DAMAGED_PICTURE[] = "seqfiles\\Damaged.bmp";
const char SOUND[] = "seqfiles\\Sound.wav";
const char MUSIC[] = "seqfiles\\Music.mid";
const char GAME[] = "seqfiles\\Game.exe";
const char* const STAGES[] = { "data\\stg4\\Stage1.stg4_616", "data\\stg4\\Stage2.stg4_616", "data\\stg4\\Stage3.stg4_616",
                               "data\\stg4\\Stage4.stg4_616", DAMAGED_STAGE };

int s_nSaved = 0;
// The run's project folder: a file dialog changes the current folder while it is open.
std::string s_strProject;

bool Contains(const std::string& text, const char* lpPart) { return text.find(lpPart) != std::string::npos; }

// A file of the project with some of its bytes set; false when it cannot be read or written.
bool DamagedCopy(const char* lpFrom, const char* lpTo, size_t nAt, const std::string& bytes, bool bAppend)
{
    std::string data = ReadFileText(lpFrom);
    // Offset 22 with four bytes needs at least 26 bytes of source, so replace neither throws nor
    // lengthens the data. A source that reads as empty is refused here too.
    if (data.size() < nAt + bytes.size()) return false;
    if (bAppend) data += bytes;
    else data.replace(nAt, bytes.size(), bytes);
    return WriteFileText(lpTo, data);
}

} // namespace

bool IsDamagedPicture(const std::string& strPath)
{
    // Both sides become full paths first, so the result depends on the current folder; case is
    // ignored, as in Windows file names.
    return lstrcmpiA(FullPath(strPath).c_str(), FullPath(DAMAGED_PICTURE).c_str()) == 0;
}

bool MakeFixtures(const std::string& strFakeGame)
{
    s_strProject = FullPath(".");
    MakeFolders(FIXTURE_FOLDER);
    MakeFolders("data\\plt4");
    // A bitmap whose height field says 0x10000000 rows.
    const std::string tallHeight("\x00\x00\x00\x10", 4);
    cEdStage stage;
    // The chain stops at the first failure, and its order matters: Picture.bmp must exist before
    // its damaged copy is made. Offset 22 is the height in a bitmap, after the 14-byte file
    // header, the header size and the width.
    return CopyFileA("bmp\\picture\\Elder.bmp", PICTURE, FALSE) && CopyFileA("wave\\Coin.wav", SOUND, FALSE) &&
           CopyFileA("bgm\\Field.mid", MUSIC, FALSE) && CopyFileA(strFakeGame.c_str(), GAME, FALSE) &&
           DamagedCopy(PICTURE, DAMAGED_PICTURE, 22, tallHeight, false) &&
           DamagedCopy(STAGES[1], DAMAGED_STAGE, 0, std::string(16, '\x5a'), true) &&
           stage.LoadFromFile(STAGES[1]) && stage.SavePalette(FIXTURE_PALETTE);
}

std::string FixtureFileFor(const std::string& strTitle, const std::string& strFilter, int nPick)
{
    std::vector<std::string> choices;
    bool save = Contains(strTitle, "保存");
    if (save) {
        // Counts every save request, even one whose filter matches nothing, so a number is not
        // reused within the process.
        ++s_nSaved;
        if (Contains(strFilter, "stg4")) choices.push_back("data\\stg4\\Saved" + std::to_string(s_nSaved) + ".stg4_616");
        if (Contains(strFilter, "plt4")) choices.push_back("data\\plt4\\Saved" + std::to_string(s_nSaved) + ".plt4");
    } else if (Contains(strFilter, "stg4")) {
        choices.assign(std::begin(STAGES), std::end(STAGES));
    } else if (Contains(strFilter, "plt4")) {
        choices.push_back(FIXTURE_PALETTE);
    } else if (Contains(strFilter, "bmp") || Contains(strFilter, "Bitmap")) {
        choices = { PICTURE, DAMAGED_PICTURE };
    } else if (Contains(strFilter, "wav") || Contains(strFilter, "Wave")) {
        choices.push_back(SOUND);
    } else if (Contains(strFilter, "mid") || Contains(strFilter, "Midi") || Contains(strFilter, "MIDI")) {
        choices.push_back(MUSIC);
    } else if (Contains(strFilter, "exe")) {
        choices.push_back(GAME);
    }
    if (choices.empty()) return "";
    // The pick wraps around: 7 among the five stages gives 7 % 5 = 2, Stage3.
    return s_strProject + "\\" + choices[(size_t)nPick % choices.size()];
}
