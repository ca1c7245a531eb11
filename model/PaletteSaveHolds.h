// How a change of the project that waits to be finished (CommonPaletteFinish.h) holds the files it
// names, for what reads or writes them meanwhile.
#pragma once
#include "core/DataStream.h"
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// How an unfinished save holds a file: PENDING when it has still to put the file in place;
// FOLLOWS_PALETTE when it has still to put the common palette in place and the file is a stage or
// stage palette file (which follows it); IN_SAVE when the file is one of its targets otherwise. A
// file held from reading (HeldFromReading) read now would be read in another numbering than the
// palette's; a file of the save written now would be taken for a lost one, or be written over by
// the finish. Ordered: the stronger hold wins.
enum class PaletteSaveHold { NONE, IN_SAVE, FOLLOWS_PALETTE, PENDING };
PaletteSaveHold PaletteSaveHoldOn(const std::string& path);
inline bool HeldFromReading(PaletteSaveHold hold) { return hold >= PaletteSaveHold::FOLLOWS_PALETTE; }
// What the save is to the file, as the boxes and projcheck say it after "途中で終わった…が": "まだ
// 書き換えていないファイル", "まだ書き換えていないコモンパレットに従うファイル", or for one of its
// files already in place lpInSave ("書き換えるファイル" to a writer, "書き換えたファイル" to a reader).
const char* HoldText(PaletteSaveHold hold, const char* lpInSave);
// The same for many files, the journal read once; each file is looked up in constant time.
class cPaletteSaveHolds final {
public:
    // As the journal is now; none when no save waits, or its journal cannot be read.
    static cPaletteSaveHolds Read();
    PaletteSaveHold HoldOn(const std::string& path) const;
    // What the author calls the save (ChangeName).
    const char* WaitingChange() const;

private:
    std::unordered_map<std::string, PaletteSaveHold> m_Targets;   // each file of the save by its full path, and its hold
    bool m_bPalettePending = false;     // the common palette is still to be put in place: every stage file follows it
    bool m_bDatabase = false;           // the save is a lowered データ数
};
// A file a writer is about to write, with what it writes (at the current version, after the
// version word).
struct FileToWrite {
    std::string                       strPath;
    std::function<bool(cDataStream&)> write;
};
// Those of the files given that an unfinished save holds and that would change: written now, such a
// file would be taken for a lost one or be written over when the save is finished; a writer of them
// refuses with WaitingSaveHoldsText. A file that already holds what would be written (put in place
// by the save with what the editor has) is not held: there is nothing to write.
std::vector<std::string> FilesHeldFromWriting(const std::vector<FileToWrite>& files);
std::string WaitingSaveHoldsText(const std::vector<std::string>& held);
// What the author calls the save that waits (ChangeName).
const char* WaitingChangeName();
// True while an unfinished save has still to put the common palette itself in place: every stage
// file is held then.
bool CommonPaletteHeld();
