// Boxes about a common palette save cut short, and about the files it left in another numbering.
#include "editor/shared/UnfinishedPaletteSave.h"
#include "core/Path.h"
#include "core/Report.h"
#include "editor/shared/AppState.h"
#include "editor/shared/EditorWindows.h"
#include "editor/shared/StageEdit.h"
#include "editor/shared/SystemBitmaps.h"
#include "model/CommonPaletteJournal.h"
#include "model/EditorGlobals.h"
#include "model/OtherNumbering.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include "model/StageFile.h"
#include <algorithm>

namespace {

int s_nFollowed;

// A box that reports what was done is a notice; one that refuses, asks, or names a file that does
// not follow the palette, a warning.
const UINT NOTICE = MB_OK | MB_ICONINFORMATION;
const UINT WARNING = MB_OK | MB_ICONWARNING;

std::string FileList(const std::vector<std::string>& files)
{
    std::string list;
    for (const std::string& file : files) list += file + "\n";
    return list;
}

// A save cut short before its journal left nothing that tells which it was.
const char* FinishCaption(const CommonPaletteFinish& finish)
{
    return finish.bUndone ? "途中で終わった保存" : ChangeName(finish.bDatabase);
}

bool PaletteLeft(const CommonPaletteFinish& finish)
{
    return std::any_of(finish.vLeft.begin(), finish.vLeft.end(),
                       [](const std::string& file) { return IsSamePath(file, ProjectPaths[PATH_COMMON_PALETTE]); });
}

// Why the save cannot go on; the files it could not put in place are the only reason trying again helps.
std::string UnfinishedReason(const CommonPaletteFinish& finish)
{
    if (finish.bDamaged)
        return FormatText("その記録 %s が読めないので、続きを行えません！\n", CommonPaletteJournalPath());
    if (finish.bPaletteKept)
        return HeldByEditor() == HeldDocuments::PALETTE_EDITED
                   ? "エディタでコモンパレットを変更していて、まだ保存していないので、続きを行えません！"
                     "続きを行うと、その変更が、途中の保存のコモンパレットに置き換わってしまいます。どのファイルも変更していません。\n"
                   : "その記録には、エディタが読み込んだデータを新しいデータの並びにするための記録がないので、"
                     "エディタを起動し直すまで、続きを行えません！どのファイルも変更していません。\n";
    if (!finish.vRefused.empty())
        return "次の理由で、続きを行えません！どのファイルも変更していません。\n" + FileList(finish.vRefused);
    if (finish.bPaletteLost)
        return FormatText("保存したコモンパレットのデータがなくなっていて、%s は保存する前のままなので、続きを行えません！"
                          "どのファイルも変更していません。\n", ProjectPaths[PATH_COMMON_PALETTE]) +
               CommonPaletteSetAsideText(finish.aside) + "\n";
    std::string text;
    if (!finish.vDone.empty()) text += "次のファイルは保存しました：\n" + FileList(finish.vDone) + "\n";
    return text + "次のファイルは、まだ書き換えられません：\n" + FileList(finish.vLeft) +
           "\nほかのプログラム（バックアップやウイルス対策のソフトなど）が、これらのファイルを開いている可能性があります。\n";
}

// What going on with the save waiting keeps shut, as the holds are.
std::string WhatGoingOnHolds(const CommonPaletteFinish& finish)
{
    if (finish.bDamaged)
        return "このまま続けます。記録が読めないので、どのファイルも開いたり保存したりできますが、"
               "コモンパレットは保存できません。";
    if (PaletteLeft(finish))
        return "このまま続けます。書き換えが済むまで、コモンパレットはまだ保存する前のままなので、"
               "コモンパレットもどのステージファイルもステージパレットファイルも、開くことも保存することもできません。";
    if (!finish.vLeft.empty())
        return "このまま続けます。書き換えが済むまで、これらのファイルは開くことも保存することもできません。";
    return "このまま続けます。途中の保存を残したままでは、コモンパレットもこの保存のファイルも保存できず、"
           "まだ書き換えていないファイルは開けません。";
}

// What a try of the save did, when it did anything.
void Tell(HWND owner, const CommonPaletteFinish& finish)
{
    std::string told = CommonPaletteFinishText(finish);
    if (finish.bPaletteReplaced && !told.empty()) told += "\nエディタのコモンパレットも、保存したものを読み込み直しました。";
    if (!told.empty()) MessageBoxOwned(owner, told.c_str(), FinishCaption(finish), finish.LeavesOthers() ? WARNING : NOTICE);
}

CommonPaletteFinish FinishFollowed()
{
    CommonPaletteFinish finish = FinishCommonPaletteSave(HeldByEditor());
    FollowPlacedSave(finish);
    return finish;
}

// What held the save back may have let go.
CommonPaletteFinish TryAgain(HWND owner)
{
    CommonPaletteFinish finish = FinishFollowed();
    Tell(owner, finish);
    return finish;
}

bool SetAside(HWND owner)
{
    CommonPaletteSetAside aside = SetAsideCommonPaletteSave();
    MessageBoxOwned(owner, CommonPaletteSetAsideText(aside).c_str(), ChangeName(aside.bDatabase),
                    !aside.bDone || aside.LeavesOthers() ? WARNING : NOTICE);
    return aside.bDone;
}

std::string Shown(std::string path)
{
    MakeRelativePath(path);
    if (path.compare(0, 2, ".\\") == 0) path.erase(0, 2);
    return path;
}

// Why nothing reads the record's files in the palette's numbering: the record cannot be read, or a
// damaged journal was set aside.
std::string AnyStageReason(const OtherNumbering& other)
{
    return other.bDamaged ? FormatText("別のデータの並びのファイルの記録 %s が読めないので、", OtherNumberingPath())
                          : std::string("読めなかったコモンパレットの保存の記録を別の名前で残したので、");
}

// A file a save set aside left in the numbering before it is renumbered before it is opened; one
// whose numbering cannot be told is opened once the author has been told, and may be settled.
bool FollowsPalette(HWND owner, const std::string& path, bool bWrite)
{
    FileNumbering numbering = NumberingOf(path);
    OtherNumbering other = ReadOtherNumbering();
    const char* caption = ChangeName(other.bDatabase);
    std::string shown = Shown(path);
    if (numbering == FileNumbering::OLD && !bWrite) {
        NumberingBroughtIn brought = BringInOldNumbering(path);
        if (!brought.vDone.empty()) {
            MessageBoxOwned(owner, FormatText("%s は、別の名前で残した%sの前のデータの並びのままだったので、"
                                              "今のデータの並びに書き換えました。", shown.c_str(), caption).c_str(), caption, NOTICE);
            return true;
        }
        WriteReport("%s : in the numbering before a save that was set aside; not opened", shown.c_str());
        std::string text = FormatText("%s は、別の名前で残した%sの前のデータの並びのままで、"
                                      "今のコモンパレットと違うデータを指しているので、開けません！\n"
                                      "今のデータの並びに書き換えられませんでした：\n", shown.c_str(), caption) + FileList(brought.vLeft);
        text += FileExists(CommonPaletteJournalPath())
                    ? "\n途中で終わった保存を終えるか別の名前で残してから、もう一度開いてください。開くときに書き換えます。"
                    : "\nほかのプログラムがこのファイルを開いていないか、読み取り専用でないか確かめてから、もう一度開いてください。"
                      "開くときに書き換えます。";
        MessageBoxOwned(owner, text.c_str(), caption, WARNING);
        return false;
    }
    if (numbering != FileNumbering::UNKNOWN || bWrite) return true;
    bool anyStage = other.bAnyStage || other.bDamaged;
    bool listed = std::any_of(other.vUnknown.begin(), other.vUnknown.end(), [&](const std::string& file) { return IsSamePath(file, path); });
    std::string text = listed ? FormatText("%s は、途中で終わった%sの記録からは、どのデータの並びか分かりません！\n"
                                           "今のコモンパレットと違うデータを指している可能性があります。中身を確かめてください。\n",
                                           shown.c_str(), caption)
                              : AnyStageReason(other) + "どのステージファイルも、今のコモンパレットと違うデータを指している可能性があります！\n"
                                                        "中身を確かめてください。\n";
    text += listed ? "\n「はい」：確かめました。このファイルについては、もうお知らせしません。\n"
                   : "\n「はい」：どのステージも確かめました。もうお知らせしません。\n";
    text += FormatText("「いいえ」：このまま開きます。確かめ終えるまで、開くたびにお知らせします（記録：%s）。", OtherNumberingPath());
    if (MessageBoxOwned(owner, text.c_str(), caption, MB_YESNO | MB_ICONWARNING) == IDYES)
        ForgetOtherNumbering(listed ? path : std::string(), anyStage && !listed);
    return true;
}

// How the waiting save holds the file for what the caller does with it: a file that already holds
// what would be written is not held for that write.
PaletteSaveHold HeldFor(const std::string& path, bool bWrite, const std::function<bool(cDataStream&)>& write)
{
    PaletteSaveHold hold = PaletteSaveHoldOn(path);
    return bWrite && hold != PaletteSaveHold::NONE && write && FileHoldsData(path.c_str(), write) ? PaletteSaveHold::NONE : hold;
}

} // namespace

bool CommonPaletteSaved()
{
    return FileHoldsData(ProjectPaths[PATH_COMMON_PALETTE], [](cDataStream& stream) { return CommonPalette.Write(stream); });
}

HeldDocuments HeldByEditor()
{
    // Before the start has read the project nothing is held.
    if (!g_bInitDone) return HeldDocuments::NOTHING;
    bool edited = !StageEdit.m_CommonChanges.IsEmpty() || (StageEdit.m_bCommonChanged && !CommonPaletteSaved());
    return edited ? HeldDocuments::PALETTE_EDITED : HeldDocuments::DOCUMENTS;
}

void FollowPlacedSave(const CommonPaletteFinish& finish)
{
    if (!finish.bPlacedUnder) return;
    FollowPlacedSave(finish, StageEdit.m_bStageOpen ? &Stage : nullptr);
    StageEdit.MapPaletteRefs(finish.renumbering);
    FollowDatabaseDrop(finish.drop);
    if (finish.bPaletteReplaced) {
        StageEdit.m_CommonChanges.Clear();
        StageEdit.m_bCommonChanged = 0;
    }
    if (!finish.vDatabaseDone.empty() && !LoadCharaBitmaps()) ErrorBoxF("キャラの専用bmpの生成に失敗しました！");
    ++s_nFollowed;
}

void FollowDatabaseDrop(const cDatabaseDrop& drop)
{
    if (drop.IsEmpty()) return;
    StageEdit.MapDatabaseRefs(drop);
    FollowDatabaseDropInEditorWindows(drop);
}

int PlacedSavesFollowed() { return s_nFollowed; }

bool SettleUnfinishedPaletteSave(HWND owner, CommonPaletteFinish finish)
{
    FollowPlacedSave(finish);
    for (;;) {
        Tell(owner, finish);
        if (!finish.Unfinished()) return true;
        const char* caption = FinishCaption(finish);
        std::string text = FormatText("%sが、途中で終わっています。\n", caption) + UnfinishedReason(finish);
        if (!finish.vLeft.empty()) {
            text += "\n「はい」：もう一度書き換えてみます。\n"
                    "「いいえ」：途中の保存を別の名前で残して、これらのファイルを今のまま使います"
                    "（前のデータの並びのファイルは、書き換えられるときに書き換えます）。\n"
                    "「キャンセル」：" + WhatGoingOnHolds(finish);
            int answer = MessageBoxOwned(owner, text.c_str(), caption, MB_YESNOCANCEL | MB_ICONWARNING);
            if (answer == IDYES) {
                finish = FinishFollowed();
                continue;
            }
            return answer == IDNO && SetAside(owner);
        }
        text += "\n「はい」：途中の保存を別の名前で残して、プロジェクトを今のまま使います。\n"
                "「いいえ」：" + WhatGoingOnHolds(finish);
        return MessageBoxOwned(owner, text.c_str(), caption, MB_YESNO | MB_ICONWARNING) == IDYES && SetAside(owner);
    }
}

bool FinishStillUnfinished(HWND owner) { return TryAgain(owner).Unfinished(); }

bool SetAsideBeforeStageSave(HWND owner)
{
    std::string text = FormatText("コモンパレットのデータの並びが変更されているので、ステージはコモンパレットと一緒に保存します。\n"
                                  "途中で終わった%sが残っているので、ステージもコモンパレットも保存できません！\n"
                                  "\n「はい」：途中の保存を別の名前で残してから、ステージとコモンパレットを保存します。\n"
                                  "「いいえ」：保存しません。",
                                  WaitingChangeName());
    if (MessageBoxOwned(owner, text.c_str(), WaitingChangeName(), MB_YESNO | MB_ICONWARNING) == IDYES) return SetAside(owner);
    WriteReport("The stage and the common palette are not saved: an unfinished save waits");
    return false;
}

void TellCommonPaletteWaits(HWND owner)
{
    MessageBoxOwned(owner,
                    FormatText("ステージを保存しました。\n"
                               "コモンパレットの変更は、途中で終わった%sが残っているので、保存していません！\n"
                               "「コモンパレットの上書き保存」で途中の保存を終えるか別の名前で残してから、もう一度保存してください。",
                               WaitingChangeName()).c_str(),
                    WaitingChangeName(), WARNING);
}

void TellOtherNumbering(HWND owner)
{
    NumberingBroughtIn brought = BringInOldNumbering();
    // While a save cut short still waits (its setting aside failed) nothing is brought in, and its
    // own box has told why: these files wait for it, not for being opened.
    if (FileExists(CommonPaletteJournalPath())) brought.vLeft.clear();
    OtherNumbering other = ReadOtherNumbering();
    const char* caption = ChangeName(other.bDatabase);
    std::string text;
    if (!brought.vDone.empty())
        text += FormatText("次のファイルは、別の名前で残した%sの前のデータの並びのままだったので、今のデータの並びに書き換えました：\n",
                           caption) + FileList(brought.vDone) + "\n";
    // A stage is brought in as it is opened; the project's own files are read into the current
    // numbering and follow it once the editor writes them.
    std::vector<std::string> stages, others;
    bool options = false;
    for (const std::string& left : brought.vLeft) {
        std::string file = left.substr(0, left.rfind(" : "));
        (IsProjectStageFile(file) ? stages : others).push_back(left);
        options |= IsSamePath(file, ProjectPaths[PATH_PRJ_OPTION]) != FALSE;
    }
    if (!stages.empty())
        text += FormatText("次のファイルは、別の名前で残した%sの前のデータの並びのままで、まだ書き換えられません！\n", caption) +
                FileList(stages) + "開くときに書き換えます。それまで、これらのファイルは今のコモンパレットと違うデータを指しています。\n\n";
    if (!others.empty())
        text += FormatText("次のファイルは、別の名前で残した%sの前のデータの並びのままで、まだ書き換えられません！\n", caption) +
                FileList(others) + "エディタは今のデータの並びに直して読み込み、これらのファイルを書き込むときに今の並びで書き込みます" +
                (options ? FormatText("（%s はエディタを閉じるときに書き込みます）", ProjectPaths[PATH_PRJ_OPTION]) : std::string()) +
                "。\n\n";
    if (other.bAnyStage || other.bDamaged)
        text += AnyStageReason(other) + "どのステージファイルも、今のコモンパレットと違うデータを指している可能性があります。\n\n";
    if (!other.vUnknown.empty())
        text += "次のファイルは、今のコモンパレットと違うデータを指している可能性があります：\n" + FileList(other.vUnknown) + "\n";
    if (text.empty()) return;
    if (other.bAnyStage || other.bDamaged || !other.vUnknown.empty())
        text += "中身を確かめてください。確かめ終えるまで、開くたびにお知らせします。";
    bool onlyDone = brought.vLeft.empty() && !other.bAnyStage && !other.bDamaged && other.vUnknown.empty();
    MessageBoxOwned(owner, text.c_str(), caption, onlyDone ? NOTICE : WARNING);
}

bool FreeOfUnfinishedPaletteSave(HWND owner, const std::string& path, bool bWrite, const std::function<bool(cDataStream&)>& write)
{
    if (HeldFor(path, bWrite, write) != PaletteSaveHold::NONE) {
        const char* caption = WaitingChangeName();
        CommonPaletteFinish finish = TryAgain(owner);
        PaletteSaveHold hold = HeldFor(path, bWrite, write);
        std::string shown = Shown(path);
        if (HeldFromReading(hold) || (bWrite && hold == PaletteSaveHold::IN_SAVE)) {
            WriteReport("%s : held by an unfinished save; not %s", shown.c_str(), bWrite ? "written" : "opened");
            const char* which = HoldText(hold, "書き換えるファイル");
            if (bWrite && !CanWriteOver(path)) {
                // Setting the save aside would not let it be written: only the other program letting go does.
                std::string text = FormatText("%s は、途中で終わった%sが%sで、ほかのプログラムが開いているか読み取り専用なので、"
                                              "保存できません！\n\n", shown.c_str(), caption, which) +
                                   UnfinishedReason(finish) + "\nファイルを開いているプログラムを閉じてから、もう一度保存してください。";
                MessageBoxOwned(owner, text.c_str(), caption, WARNING);
                return false;
            }
            std::string text = FormatText("%s は、途中で終わった%sが%sなので、%s！\n\n", shown.c_str(), caption, which,
                                          bWrite ? "保存できません" : "開けません");
            text += UnfinishedReason(finish);
            text += "\n途中の保存を別の名前で残すと、このファイルを今のまま使えます。別の名前で残しますか？";
            if (!finish.vLeft.empty()) text += "\n（残さないときは、ファイルを開いているプログラムを閉じてから、もう一度行ってください。）";
            if (MessageBoxOwned(owner, text.c_str(), caption, MB_YESNO | MB_ICONWARNING) != IDYES || !SetAside(owner)) return false;
        } else if (hold == PaletteSaveHold::IN_SAVE) {
            // Put in place already: it opens as it is, and only a save of it has to wait.
            WriteReport("%s : put in place by an unfinished save; opened, not to be saved while the save waits", shown.c_str());
            std::string text = FormatText("%s は、途中で終わった%sが書き換えたファイルなので、その保存が済むまで保存できません！\n\n",
                                          shown.c_str(), caption) +
                               UnfinishedReason(finish) +
                               "\n「はい」：途中の保存を別の名前で残して、このファイルを今のまま使います。\n"
                               "「いいえ」：このまま開きます。保存するときに、もう一度お知らせします。";
            if (MessageBoxOwned(owner, text.c_str(), caption, MB_YESNO | MB_ICONWARNING) == IDYES) SetAside(owner);
        }
    }
    return FollowsPalette(owner, path, bWrite);
}

bool FreeToWrite(HWND owner, const std::vector<FileToWrite>& files, const char* lpCaption)
{
    if (FilesHeldFromWriting(files).empty()) return true;
    TryAgain(owner);
    std::vector<std::string> held = FilesHeldFromWriting(files);
    if (held.empty()) return true;
    for (const std::string& path : held) WriteReport("%s : held by an unfinished save; not written", path.c_str());
    MessageBoxOwned(owner, WaitingSaveHoldsText(held).c_str(), lpCaption, WARNING);
    return false;
}
