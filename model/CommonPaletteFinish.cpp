// Finishing a change of the project cut short, or setting it aside, and what the author is told.
#include "model/CommonPaletteFinish.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/CommonPaletteJournal.h"
#include "model/DatabaseRefs.h"
#include "model/EdSystem.h"
#include "model/EditorGlobals.h"
#include "model/OtherNumbering.h"
#include "model/ProjectFiles.h"
#include "model/ProjectRefs.h"
#include "model/StageFile.h"
#include <windows.h>
#include <algorithm>

using namespace palette_journal;

namespace {

// What the entries leave outside the palette's numbering once the journal is done: with the
// palette in place, each file not put in place is in the numbering before the save (old); with
// it not, one put in place is in the new one; where the journal cannot tell, nothing is known.
void LeftOutside(const std::vector<JournalEntry>& entries, std::vector<std::string>& old, std::vector<std::string>& unknown)
{
    EntryState palette = EntryState::IN_PLACE;
    for (const JournalEntry& entry : entries)
        if (entry.kind == TargetKind::COMMON_PALETTE) palette = entry.state;
    for (const JournalEntry& entry : entries) {
        // A database file left with its entries names nothing of another numbering.
        if (entry.kind == TargetKind::COMMON_PALETTE || entry.kind == TargetKind::DATABASE || entry.state == EntryState::UNCHECKED)
            continue;
        bool moved = entry.state == EntryState::IN_PLACE;
        if (palette == EntryState::UNKNOWN || entry.state == EntryState::UNKNOWN) unknown.push_back(entry.strTarget);
        else if (palette == EntryState::IN_PLACE && !moved) old.push_back(entry.strTarget);
        else if (palette != EntryState::IN_PLACE && moved) unknown.push_back(entry.strTarget);
    }
}

// The journal read and checked; with move, what can be put in place is, as far as what the
// program holds allows (HeldDocuments).
CommonPaletteFinish ExamineJournal(bool move, HeldDocuments held = HeldDocuments::NOTHING)
{
    CommonPaletteFinish finish;
    Journal journal;
    switch (ReadJournal(journal)) {
    case JournalRead::NONE:
        if (!move) {
            finish.vOrphans = OrphanFiles();
        } else if (RemovePreparedFiles() > 0) {
            finish.bUndone = true;
            WriteReport("%s : a common palette save was cut short before its journal; it did not take place", PREPARED_FOLDER);
        }
        return finish;
    case JournalRead::DAMAGED:
        finish.bFound = finish.bDamaged = true;
        if (move) WriteReport("%s : the journal of a common palette save cut short cannot be read; nothing was done", JOURNAL);
        return finish;
    case JournalRead::READ:
        break;
    }
    std::vector<JournalEntry>& entries = journal.vEntries;
    finish.bFound = true;
    finish.bDatabase = !journal.drop.IsEmpty();
    CheckEntries(entries, finish.vRefused);
    for (const JournalEntry& entry : entries) {
        if (entry.state == EntryState::IN_PLACE) finish.vInPlace.push_back(entry.strTarget);
        if (entry.state == EntryState::LOST) finish.vLost.push_back(entry.strTarget);
        if (entry.state == EntryState::UNKNOWN) finish.vUnknown.push_back(entry.strTarget);
        if (entry.state == EntryState::PREPARED && !move) finish.vPending.push_back(entry.strTarget);
        // The files follow the palette's numbering: with the new palette neither prepared nor on
        // disk, putting them in place would make the mix the journal exists to prevent.
        finish.bPaletteLost |= entry.kind == TargetKind::COMMON_PALETTE && entry.state == EntryState::LOST;
    }
    if (!move) return finish;
    if (!finish.vRefused.empty()) {
        for (const std::string& refused : finish.vRefused)
            WriteReport("%s : the journal of a common palette save cut short is refused; nothing was done", refused.c_str());
        return finish;
    }
    if (finish.bPaletteLost) {
        WriteReport("%s : the common palette it saved is neither prepared nor on disk; nothing is put in place, and the save is set aside",
                    JOURNAL);
        finish.aside = SetAsideCommonPaletteSave();
        return finish;
    }
    // Another run's palette put in place under documents read before it: they follow its
    // renumbering, which the journal must record, and edits of the palette before it would be lost.
    bool own = IsOwnJournal(journal);
    bool palettePending = std::any_of(entries.begin(), entries.end(), [](const JournalEntry& entry) {
        return entry.kind == TargetKind::COMMON_PALETTE && entry.state == EntryState::PREPARED;
    });
    if (!own && palettePending && journal.drop.IsEmpty() &&
        (held == HeldDocuments::PALETTE_EDITED || (held == HeldDocuments::DOCUMENTS && !journal.bRenumbering))) {
        WriteReport("%s : its common palette would replace the one the program holds %s; nothing was put in place", JOURNAL,
                    held == HeldDocuments::PALETTE_EDITED ? "with edits not saved" : "without a renumbering to follow");
        finish.bPaletteKept = true;
        return finish;
    }
    for (const std::string& lost : finish.vLost)
        WriteReport("%s : neither its prepared file nor the file a common palette save put in place is there", lost.c_str());
    for (const std::string& unknown : finish.vUnknown)
        WriteReport("%s : its prepared file is not there, and the journal cannot tell whether it was put in place", unknown.c_str());
    PutEntriesInPlace(entries, finish.vDone, finish.vLeft, -1);
    for (const std::string& done : finish.vDone)
        WriteReport("%s : put in place, finishing a common palette save cut short", done.c_str());
    if (!own && held != HeldDocuments::NOTHING) {
        for (const std::string& done : finish.vDone) {
            bool palette = KindOfTarget(done) == TargetKind::COMMON_PALETTE;
            finish.bPaletteReplaced |= palette && journal.drop.IsEmpty();
            if (palette) finish.renumbering = journal.renumbering;
            if (KindOfTarget(done) == TargetKind::DATABASE) finish.vDatabaseDone.push_back(done);
            finish.bPlacedUnder |= palette || !journal.drop.IsEmpty();
        }
        if (finish.bPlacedUnder) finish.drop = journal.drop;
    }
    if (!finish.vLeft.empty()) return finish;
    std::vector<std::string> old, unknown, unknownOld;
    LeftOutside(entries, old, unknown);
    if (!RecordLeftBehind(journal, old, unknown, false, unknownOld)) {
        finish.vLeft = old;     // the journal stays: the next try records them
        return finish;
    }
    CloseJournal();
    NumberingBroughtIn brought = BringInRecorded(&old);
    finish.vRenumbered = brought.vDone;
    finish.vStillOld = brought.vLeft;
    return finish;
}

// The files of "file : why" lines.
std::vector<std::string> FilesNamed(const std::vector<std::string>& lines)
{
    std::vector<std::string> files;
    for (const std::string& line : lines) files.push_back(line.substr(0, line.rfind(" : ")));
    return files;
}

void AppendList(std::string& text, const char* lpHeading, const std::vector<std::string>& files)
{
    if (files.empty()) return;
    text += lpHeading;
    for (const std::string& file : files) text += file + "\n";
}

// A name of its own for a save set aside: the time, and a number when that is taken.
std::string SetAsideSuffix()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::string stamp = FormatText("%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    for (int n = 1;; ++n) {
        std::string suffix = n == 1 ? stamp : stamp + "-" + std::to_string(n);
        std::string journal = "data\\work\\CommonPalette-" + suffix + ".journal";
        std::string folder = std::string(PREPARED_FOLDER) + "-" + suffix;
        if (GetFileAttributesA(journal.c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
            return suffix;
    }
}

} // namespace

CommonPaletteFinish FinishCommonPaletteSave(HeldDocuments held) { return ExamineJournal(true, held); }

void FollowPlacedSave(const CommonPaletteFinish& finish, cEdStage* lpOpenStage)
{
    if (!finish.bPlacedUnder) return;
    if (finish.bPaletteReplaced) {
        // The palette held had no edits (else it was not replaced): the saved one is read as it is.
        cEdCommonPalette saved;
        FileLoad status = FileLoad::MISSING;
        if (saved.LoadFromFile(ProjectPaths[PATH_COMMON_PALETTE], &status) && status == FileLoad::OK) {
            CommonPalette = saved;
            CommonPalette.Fix();
        }
        ForEachDefaultRecord(PrjOption, [&](const std::string&, auto& defaults) { defaults.MapPaletteRefs(finish.renumbering); });
        if (lpOpenStage) FollowChanges(*lpOpenStage, finish.renumbering);
    }
    for (const std::string& path : finish.vDatabaseDone) {
        int list = DatabaseListOfPath(path);
        FileLoad status = FileLoad::MISSING;
        if (list >= 0 && !g_Database.LoadListFile((DatabaseList)list, path.c_str(), &status))
            WriteReport("%s : could not be read again after it was put in place", path.c_str());
    }
    if (!finish.drop.IsEmpty()) {
        // Each mapping leaves a reference it mapped as it is: one already in the new numbering stays.
        MapEditorDocumentsDatabaseRefs(lpOpenStage, finish.drop);
    }
    WriteReport("%s : what the program holds was brought into the numbering the save put in place", JOURNAL);
}

CommonPaletteFinish CheckCommonPaletteSave() { return ExamineJournal(false); }

namespace {

// The files the finish names as perhaps in another numbering: those the journal cannot tell, and
// the lost ones when none of them could be renumbered from its own content.
std::vector<std::string> UnknownAfterFinish(const CommonPaletteFinish& finish)
{
    std::vector<std::string> unknown = finish.vUnknown;
    if (!finish.vLost.empty() && finish.vRenumbered.empty() && finish.vStillOld.empty())
        for (const std::string& lost : finish.vLost)
            if (KindOfTarget(lost) != TargetKind::DATABASE) unknown.push_back(lost);
    return unknown;
}

// The database files whose lowered list was lost: they keep the entries the drop cut off, which
// nothing names any more.
std::vector<std::string> DatabaseFilesLost(const CommonPaletteFinish& finish)
{
    std::vector<std::string> lost;
    for (const std::string& file : finish.vLost)
        if (KindOfTarget(file) == TargetKind::DATABASE) lost.push_back(file);
    return lost;
}

// The lists of a save set aside, after its first lines.
std::string SetAsideLists(const CommonPaletteSetAside& aside)
{
    std::string text;
    if (!aside.bKnown)
        return "\nその記録が読めないので、どのファイルが新しいデータの並びで保存されたかは分かりません。\n"
               "どのステージも、今のコモンパレットと違うデータを指している可能性があります。中身を確かめてください。"
               "確かめ終えるまで、ステージを開くたびにお知らせします。";
    std::vector<std::string> stillOld = FilesNamed(aside.vStillOld);
    AppendList(text, "\n次のファイルは、保存した新しいデータの並びになっています：\n", aside.vNew);
    if (!aside.bPaletteNew && !aside.vNew.empty())
        text += "コモンパレットは保存する前のままなので、これらのファイルは今のコモンパレットと違うデータを指している可能性があります。"
                "確かめ終えるまで、開くたびにお知らせします。\n";
    if (aside.bPaletteNew) {
        AppendList(text, "\n次のファイルは、保存する前のデータの並びだったので、ファイルの中身から新しいデータの並びに書き換えました：\n",
                   aside.vRenumbered);
        AppendList(text, "\n次のファイルは、保存する前のデータの並びのままで、まだ書き換えられません！\n", stillOld);
        if (!stillOld.empty())
            text += "開くときやプロジェクトのチェック（projcheck --rewrite）で、新しいデータの並びに書き換えます。それまで、"
                    "これらのファイルは今のコモンパレットと違うデータを指しています。\n";
    } else {
        AppendList(text, "\n次のファイルは、保存する前のデータの並びのままで、今のコモンパレットと同じデータを指しています：\n", aside.vOld);
    }
    AppendList(text, "\n次のファイルは、その記録からは、どのデータの並びか分かりません！\n", aside.vUnknown);
    if (!aside.vUnknown.empty())
        text += "これらのファイルは、今のコモンパレットと違うデータを指している可能性があります。中身を確かめてください。"
                "確かめ終えるまで、開くたびにお知らせします。\n";
    return text;
}

} // namespace

bool CommonPaletteSetAside::LeavesOthers() const
{
    return bDone && (!bKnown || !vStillOld.empty() || !vUnknown.empty() || (!bPaletteNew && !vNew.empty()));
}

bool CommonPaletteFinish::LeavesOthers() const
{
    return bPaletteLost || !vStillOld.empty() || !UnknownAfterFinish(*this).empty();
}

std::string CommonPaletteFinishText(const CommonPaletteFinish& finish)
{
    // Cut short before its journal, the save left nothing that tells what it was.
    if (finish.bUndone)
        return "前回の保存は、ファイルを書き換える前に中断されたので、行われませんでした。\n"
               "プロジェクトは、その保存をする前のままです。";
    if (!finish.bFound || finish.Unfinished()) return "";
    const char* change = ChangeName(finish.bDatabase);
    if (finish.bPaletteLost)
        return FormatText("前回の%sが途中で終わっていましたが、保存したコモンパレットのデータがなくなっていて、%s は保存する前のままなので、"
                          "続きを行えません！\nほかのファイルだけ書き換えると、コモンパレットと違うデータを指すので、どのファイルも書き換えずに、"
                          "この保存を次の名前で残しました。\n",
                          change, ProjectPaths[PATH_COMMON_PALETTE]) +
               finish.aside.strJournal + "\n" + (finish.aside.strFolder.empty() ? "" : finish.aside.strFolder + "\n") +
               SetAsideLists(finish.aside);
    bool nothingDone = finish.vDone.empty() && finish.vInPlace.empty() && finish.vRenumbered.empty();
    std::string text = FormatText(nothingDone ? "前回の%sが途中で終わっていましたが、その記録からは、何が済んだか分かりません。\n"
                                              : "前回の%sが途中で終わっていたので、続きを行いました。\n",
                                  change);
    AppendList(text, "\n次のファイルを保存しました：\n", finish.vDone);
    AppendList(text, "\n次のファイルは、保存途中のデータがなくなっていたので、ファイルの中身から新しいデータの並びに書き換えました：\n",
               finish.vRenumbered);
    std::vector<std::string> stillOld = FilesNamed(finish.vStillOld);
    AppendList(text, "\n次のファイルは、保存する前のデータの並びのままで、まだ書き換えられません！\n", stillOld);
    std::vector<std::string> unknown = UnknownAfterFinish(finish);
    AppendList(text, "\n次のファイルは、保存途中のデータがなくなっていて、その記録からは、新しいデータの並びになったかどうか分かりません！\n",
               unknown);
    AppendList(text, "\n次のデータベースのファイルは、保存途中のデータがなくなっていたので、データ数を減らす前のままです"
                     "（減らしたデータは、どのファイルからも指されていません）：\n",
               DatabaseFilesLost(finish));
    if (!stillOld.empty())
        text += "\nまだ書き換えられないファイルは、開くときやプロジェクトのチェック（projcheck --rewrite）で書き換えます。";
    if (!unknown.empty())
        text += "\n分からないファイルは、今のコモンパレットと違うデータを指している可能性があります。開くたびにお知らせします。中身を確かめてください。";
    if (stillOld.empty() && unknown.empty()) text += "\nどのステージもコモンパレットと同じデータを指しています。";
    return text;
}

CommonPaletteSetAside SetAsideCommonPaletteSave()
{
    CommonPaletteSetAside aside;
    Journal journal;
    JournalRead read = ReadJournal(journal);
    if (read == JournalRead::NONE) return aside;
    aside.bDatabase = !journal.drop.IsEmpty();
    std::vector<std::string> old, unknown;
    if (read == JournalRead::READ) {
        std::vector<std::string> refused;
        CheckEntries(journal.vEntries, refused);
        aside.bKnown = true;
        for (const JournalEntry& entry : journal.vEntries) {
            if (entry.state == EntryState::UNCHECKED) continue;
            bool moved = entry.state == EntryState::IN_PLACE;
            if (entry.state == EntryState::UNKNOWN) aside.vUnknown.push_back(entry.strTarget);
            else (moved ? aside.vNew : aside.vOld).push_back(entry.strTarget);
            if (entry.kind == TargetKind::COMMON_PALETTE) aside.bPaletteNew = moved;
        }
        LeftOutside(journal.vEntries, old, unknown);
    }
    // What the save leaves behind is recorded, each file by what it holds, before its journal is
    // moved: a kill in between, or a move that fails, leaves the journal, whose finish may still
    // put those files in place (they then hold other bytes, and the record passes them over).
    if (!RecordLeftBehind(journal, old, unknown, read == JournalRead::DAMAGED, aside.vUnknown)) {
        WriteReport("%s : the unfinished save was not set aside", JOURNAL);
        aside.strNotMoved = OtherNumberingPath();
        return aside;
    }
    std::string suffix = SetAsideSuffix();
    std::string journalAside = "data\\work\\CommonPalette-" + suffix + ".journal";
    std::string folderAside = FolderExists(PREPARED_FOLDER) ? std::string(PREPARED_FOLDER) + "-" + suffix : std::string();
    // The folder first: a journal set aside without its files would leave them to be removed.
    if (!folderAside.empty() && !MoveFileA(PREPARED_FOLDER, folderAside.c_str())) {
        WriteReport("%s : could not be set aside as %s (error %lu)", PREPARED_FOLDER, folderAside.c_str(), GetLastError());
        aside.strNotMoved = PREPARED_FOLDER;
        return aside;
    }
    if (!MoveFileA(JOURNAL, journalAside.c_str())) {
        WriteReport("%s : could not be set aside as %s (error %lu)", JOURNAL, journalAside.c_str(), GetLastError());
        if (!folderAside.empty()) MoveFileA(folderAside.c_str(), PREPARED_FOLDER);
        aside.strNotMoved = JOURNAL;
        return aside;
    }
    aside.bDone = true;
    aside.strJournal = journalAside;
    aside.strFolder = folderAside;
    WriteReport("%s : the unfinished save was set aside as %s%s%s", JOURNAL, journalAside.c_str(), folderAside.empty() ? "" : " and ",
                folderAside.c_str());
    NumberingBroughtIn brought = BringInRecorded(&old);
    aside.vRenumbered = brought.vDone;
    aside.vStillOld = brought.vLeft;
    return aside;
}

std::string CommonPaletteSetAsideText(const CommonPaletteSetAside& aside)
{
    const char* change = ChangeName(aside.bDatabase);
    if (!aside.bDone)
        return FormatText("途中で終わった%sを、別の名前で残せませんでした！\n%s を%s。\n"
                          "ほかのプログラムが開いていないか、読み取り専用でないか確かめてから、もう一度行ってください。",
                          change, aside.strNotMoved.c_str(), aside.strNotMoved == OtherNumberingPath() ? "書き込めません" : "移せません");
    std::string text = FormatText("途中で終わった%sを、次の名前で残しました。この保存の続きは、もう行いません"
                                  "（残したものは、中身が要らなければ削除してかまいません）。\n", change) +
                       aside.strJournal + "\n";
    if (!aside.strFolder.empty()) text += aside.strFolder + "\n";
    return text + SetAsideLists(aside);
}

std::vector<std::string> SetAsideSaves()
{
    std::vector<std::string> found;
    for (const char* pattern : { "CommonPalette-*.journal", "palette-*" }) {
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA(FormatText("data\\work\\%s", pattern).c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) continue;
        do found.push_back(std::string("data\\work\\") + data.cFileName);
        while (FindNextFileA(h, &data));
        FindClose(h);
    }
    std::sort(found.begin(), found.end());
    return found;
}
