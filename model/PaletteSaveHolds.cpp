// How a change of the project that waits to be finished holds the files it names.
#include "model/PaletteSaveHolds.h"
#include "core/DataStream.h"
#include "core/Path.h"
#include "model/CommonPaletteJournal.h"
#include "model/ProjectFiles.h"
#include "model/StageFile.h"
#include <algorithm>

using namespace palette_journal;

// Works out from the journal of an unfinished save how strongly each file is held. Read takes a
// snapshot that HoldOn then consults, so a caller with many files makes one object, as
// FilesHeldFromWriting does. PaletteSaveHoldOn and WaitingChangeName read the journal anew on
// every call.
cPaletteSaveHolds cPaletteSaveHolds::Read()
{
    cPaletteSaveHolds holds;
    Journal journal;
    if (ReadJournal(journal) != JournalRead::READ) return holds;
    holds.m_bDatabase = !journal.drop.IsEmpty();
    for (const JournalEntry& entry : journal.vEntries) {
        // The prepared file marks the work left: while it exists, the target still has to be put
        // in place.
        bool pending = FileExists(entry.strPrepared.c_str()) != 0;
        PaletteSaveHold& hold = holds.m_Targets[PathKey(entry.strTarget)];
        // A target seen for the first time starts at NONE, the enum's zero value. If it is named
        // twice, the stronger hold stays, whatever the order.
        hold = std::max(hold, pending ? PaletteSaveHold::PENDING : PaletteSaveHold::IN_SAVE);
        holds.m_bPalettePending |= pending && KindOfTarget(entry.strTarget) == TargetKind::COMMON_PALETTE;
    }
    return holds;
}

PaletteSaveHold cPaletteSaveHolds::HoldOn(const std::string& path) const
{
    // A stage file already in place counts as IN_SAVE in the map, yet comes out as FOLLOWS_PALETTE
    // while the palette is pending; its own PENDING would win over both.
    PaletteSaveHold hold = m_bPalettePending && IsProjectStageFile(path) ? PaletteSaveHold::FOLLOWS_PALETTE : PaletteSaveHold::NONE;
    auto target = m_Targets.find(PathKey(path));
    return target == m_Targets.end() ? hold : std::max(hold, target->second);
}

const char* cPaletteSaveHolds::WaitingChange() const { return ChangeName(m_bDatabase); }

PaletteSaveHold PaletteSaveHoldOn(const std::string& path) { return cPaletteSaveHolds::Read().HoldOn(path); }

const char* HoldText(PaletteSaveHold hold, const char* lpInSave)
{
    // A stage the save does not rewrite is held only for the palette it follows: "not yet
    // rewritten" would promise a rewrite that never comes.
    if (hold == PaletteSaveHold::PENDING) return "まだ書き換えていないファイル";
    if (hold == PaletteSaveHold::FOLLOWS_PALETTE) return "まだ書き換えていないコモンパレットに従うファイル";
    return lpInSave;
}

std::vector<std::string> FilesHeldFromWriting(const std::vector<FileToWrite>& files)
{
    std::vector<std::string> held;
    cPaletteSaveHolds holds = cPaletteSaveHolds::Read();
    // The contents are compared only for files that are held, so the others cost just a lookup.
    for (const FileToWrite& file : files)
        if (holds.HoldOn(file.strPath) != PaletteSaveHold::NONE && !FileHoldsData(file.strPath.c_str(), file.write))
            held.push_back(file.strPath);
    return held;
}

std::string WaitingSaveHoldsText(const std::vector<std::string>& held)
{
    std::string text = FormatText("次のファイルは、途中で終わった%sが書き換えるファイルなので、保存できません！\n\n", WaitingChangeName());
    for (const std::string& path : held) text += path + "\n";
    return text + "\n「コモンパレットの上書き保存」で途中の保存を終えるか別の名前で残してから、もう一度適用してください。";
}

const char* WaitingChangeName() { return cPaletteSaveHolds::Read().WaitingChange(); }

bool CommonPaletteHeld()
{
    Journal journal;
    if (ReadJournal(journal) != JournalRead::READ) return false;
    // Needs no map of targets: the first palette entry whose prepared file still exists settles
    // it.
    for (const JournalEntry& entry : journal.vEntries)
        if (KindOfTarget(entry.strTarget) == TargetKind::COMMON_PALETTE && FileExists(entry.strPrepared.c_str())) return true;
    return false;
}
