// Boxes about a common palette save cut short, and about the files it left in another numbering.
#include "editor/app/UnfinishedPaletteSave.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/ProjectPaths.h"
#include <algorithm>

namespace {

// Tells the user about an interrupted common palette save in message boxes and turns the answers
// into actions. Settling repeats finishing, reporting and asking until the save is finished, set
// aside or left waiting. The check made before a file is opened or written tries to finish the
// save, then offers to set it aside, and last looks at the file's numbering, because a save set
// aside can leave files in the earlier one. The box texts are built from a finish result, so they
// are only as current as the result passed in.
const char CAPTION[] = "コモンパレットの保存";
// A box that reports what was done is a notice; one that refuses or asks, a warning.
const UINT NOTICE = MB_OK | MB_ICONINFORMATION;

// Each name ends in a newline, so text appended after the list starts on its own line; an empty
// list gives an empty string.
std::string FileList(const std::vector<std::string>& files)
{
    std::string list;
    for (const std::string& file : files) list += file + "\n";
    return list;
}

// True when the common palette itself is among the files not yet put in place. WhatGoingOnHolds
// then warns that stage and stage palette files are shut too.
bool PaletteLeft(const CommonPaletteFinish& finish)
{
    return std::any_of(finish.vLeft.begin(), finish.vLeft.end(),
                       [](const std::string& file) { return IsSamePath(file, ProjectPaths[PATH_COMMON_PALETTE]); });
}

// Why the save cannot go on; the files it could not put in place are the only reason trying again helps.
std::string UnfinishedReason(const CommonPaletteFinish& finish)
{
    // The order decides which cause is shown: an unreadable record comes before refusals, and
    // refusals before files left over. Only the last case also lists the files already saved.
    if (finish.bDamaged)
        return FormatText("その記録 %s が読めないので、続きを行えません！\n", CommonPaletteJournalPath());
    if (!finish.vRefused.empty())
        return "次の理由で、続きを行えません！どのファイルも変更していません。\n" + FileList(finish.vRefused);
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
    // Must stay ahead of the plain vLeft test: a waiting palette makes vLeft non-empty too, and
    // the narrower text below speaks only of the listed files.
    if (PaletteLeft(finish))
        return "このまま続けます。書き換えが済むまで、コモンパレットはまだ保存する前のままなので、"
               "コモンパレットもどのステージファイルもステージパレットファイルも、開くことも保存することもできません。";
    if (!finish.vLeft.empty())
        return "このまま続けます。書き換えが済むまで、これらのファイルは開くことも保存することもできません。";
    return "このまま続けます。途中の保存を残したままでは、コモンパレットもこの保存のファイルも保存できず、"
           "まだ書き換えていないファイルは開けません。";
}

// Shows the outcome whether it worked or not and returns bDone, so callers can chain it after an
// answer and go on only when the save really was set aside.
bool SetAside(HWND owner)
{
    CommonPaletteSetAside aside = SetAsideCommonPaletteSave();
    MessageBoxOwned(owner, CommonPaletteSetAsideText(aside).c_str(), CAPTION, aside.bDone ? NOTICE : MB_OK | MB_ICONWARNING);
    return aside.bDone;
}

// PENDING blocks opening and writing alike, while any other hold except NONE blocks writing only.
// A file under such a hold can therefore still be opened but not saved.
bool Holds(PaletteSaveHold hold, bool write) { return hold == PaletteSaveHold::PENDING || (write && hold != PaletteSaveHold::NONE); }

// Works on its own copy, so the caller's path keeps its form for file access. A leading ".\" is
// cut: ".\Stage\a.dat" is shown as "Stage\a.dat".
std::string Shown(std::string path)
{
    MakeRelativePath(path);
    if (path.compare(0, 2, ".\\") == 0) path.erase(0, 2);
    return path;
}

// A file a save set aside left in the numbering before it is renumbered before it is opened; one
// whose numbering cannot be told is opened once the author has been told, and may be settled.
bool FollowsPalette(HWND owner, const std::string& path, bool bWrite)
{
    FileNumbering numbering = NumberingOf(path);
    std::string shown = Shown(path);
    if (numbering == FileNumbering::OLD && !bWrite) {
        NumberingBroughtIn brought = BringInOldNumbering(path);
        // The call was given this one path, so a non-empty vDone means this file was rewritten and
        // may be opened. Otherwise vLeft goes into the box and opening is refused.
        if (!brought.vDone.empty()) {
            MessageBoxOwned(owner, FormatText("%s は、別の名前で残したコモンパレットの保存の前のデータの並びのままだったので、"
                                              "今のコモンパレットのデータの並びに書き換えました。", shown.c_str()).c_str(), CAPTION, NOTICE);
            return true;
        }
        WriteReport("%s : in the numbering before a common palette save that was set aside; not opened", shown.c_str());
        std::string text = FormatText("%s は、別の名前で残したコモンパレットの保存の前のデータの並びのままで、"
                                      "今のコモンパレットと違うデータを指しているので、開けません！\n"
                                      "今のデータの並びに書き換えられませんでした：\n", shown.c_str()) + FileList(brought.vLeft) +
                           "\nほかのプログラムがこのファイルを開いていないか、読み取り専用でないか確かめてから、もう一度開いてください。"
                           "開くときに書き換えます。";
        MessageBoxOwned(owner, text.c_str(), CAPTION, MB_OK | MB_ICONWARNING);
        return false;
    }
    // A write passes whatever the numbering, OLD included; only opening a file of UNKNOWN
    // numbering goes on to the question.
    if (numbering != FileNumbering::UNKNOWN || bWrite) return true;
    OtherNumbering other = ReadOtherNumbering();
    bool anyStage = other.bAnyStage || other.bDamaged;
    // A listed file is in doubt by itself; an unlisted one falls under the wider doubt about every
    // stage. The two get different texts and settle different things.
    bool listed = std::any_of(other.vUnknown.begin(), other.vUnknown.end(), [&](const std::string& file) { return IsSamePath(file, path); });
    std::string text = listed ? FormatText("%s は、途中で終わったコモンパレットの保存の記録からは、どのデータの並びか分かりません！\n"
                                           "今のコモンパレットと違うデータを指している可能性があります。中身を確かめてください。\n",
                                           shown.c_str())
                              : std::string("読めなかったコモンパレットの保存の記録を別の名前で残したので、"
                                            "どのステージファイルも、今のコモンパレットと違うデータを指している可能性があります！\n"
                                            "中身を確かめてください。\n");
    text += listed ? "\n「はい」：確かめました。このファイルについては、もうお知らせしません。\n"
                   : "\n「はい」：どのステージも確かめました。もうお知らせしません。\n";
    text += FormatText("「いいえ」：このまま開きます。確かめ終えるまで、開くたびにお知らせします（記録：%s）。", OtherNumberingPath());
    // Yes for a listed file passes its path and false, leaving the wider doubt alone; yes for an
    // unlisted one passes an empty path, and true if that doubt is set. No forgets nothing, and
    // the file is opened either way.
    if (MessageBoxOwned(owner, text.c_str(), CAPTION, MB_YESNO | MB_ICONWARNING) == IDYES)
        ForgetOtherNumbering(listed ? path : std::string(), anyStage && !listed);
    return true;
}

} // namespace

bool SettleUnfinishedPaletteSave(HWND owner, CommonPaletteFinish finish)
{
    for (;;) {
        std::string told = CommonPaletteFinishText(finish);
        // Shown before the test below, so files that a retry managed to put in place are reported
        // even when others still wait.
        if (!told.empty()) MessageBoxOwned(owner, told.c_str(), CAPTION, NOTICE);
        if (!finish.Unfinished()) return true;
        std::string text = "コモンパレットの保存が、途中で終わっています。\n" + UnfinishedReason(finish);
        if (!finish.vLeft.empty()) {
            text += "\n「はい」：もう一度書き換えてみます。\n"
                    "「いいえ」：途中の保存を別の名前で残して、これらのファイルを今のまま使います"
                    "（前のデータの並びのファイルは、書き換えられるときに書き換えます）。\n"
                    "「キャンセル」：" + WhatGoingOnHolds(finish);
            int answer = MessageBoxOwned(owner, text.c_str(), CAPTION, MB_YESNOCANCEL | MB_ICONWARNING);
            if (answer == IDYES) {
                finish = FinishCommonPaletteSave();
                continue;
            }
            // Cancel returns false without touching the save; No returns true only if setting
            // aside succeeded.
            return answer == IDNO && SetAside(owner);
        }
        // With no files left to move, trying again is not offered, so yes here means setting
        // aside, not retrying as in the box above.
        text += "\n「はい」：途中の保存を別の名前で残して、プロジェクトを今のまま使います。\n"
                "「いいえ」：" + WhatGoingOnHolds(finish);
        return MessageBoxOwned(owner, text.c_str(), CAPTION, MB_YESNO | MB_ICONWARNING) == IDYES && SetAside(owner);
    }
}

// Makes one attempt and asks nothing. The result is the reverse of SettleUnfinishedPaletteSave:
// true means the save is still unfinished.
bool FinishStillUnfinished(HWND owner)
{
    CommonPaletteFinish finish = FinishCommonPaletteSave();
    std::string told = CommonPaletteFinishText(finish);
    if (!told.empty()) MessageBoxOwned(owner, told.c_str(), CAPTION, NOTICE);
    return finish.Unfinished();
}

// True lets the caller go on to save the stage with the palette. A declined box and a failed
// set-aside both give false, but only the declined one is written to the report.
bool SetAsideBeforeStageSave(HWND owner)
{
    std::string text = "コモンパレットのデータの並びが変更されているので、ステージはコモンパレットと一緒に保存します。\n"
                       "途中で終わったコモンパレットの保存が残っているので、ステージもコモンパレットも保存できません！\n"
                       "\n「はい」：途中の保存を別の名前で残してから、ステージとコモンパレットを保存します。\n"
                       "「いいえ」：保存しません。";
    if (MessageBoxOwned(owner, text.c_str(), CAPTION, MB_YESNO | MB_ICONWARNING) == IDYES) return SetAside(owner);
    WriteReport("The stage and the common palette are not saved: an unfinished common palette save waits");
    return false;
}

void TellCommonPaletteWaits(HWND owner)
{
    MessageBoxOwned(owner,
                    "ステージを保存しました。\n"
                    "コモンパレットの変更は、途中で終わったコモンパレットの保存が残っているので、保存していません！\n"
                    "「コモンパレットの上書き保存」で途中の保存を終えるか別の名前で残してから、もう一度保存してください。",
                    CAPTION, MB_OK | MB_ICONWARNING);
}

void TellOtherNumbering(HWND owner)
{
    // Renumbering comes before the record is read, so that what is read reflects the attempt just
    // made.
    NumberingBroughtIn brought = BringInOldNumbering();
    OtherNumbering other = ReadOtherNumbering();
    std::string text;
    if (!brought.vDone.empty())
        text += "次のファイルは、別の名前で残したコモンパレットの保存の前のデータの並びのままだったので、"
                "今のデータの並びに書き換えました：\n" + FileList(brought.vDone) + "\n";
    if (!other.vOld.empty())
        text += "次のファイルは、別の名前で残したコモンパレットの保存の前のデータの並びのままで、まだ書き換えられません！\n" +
                FileList(brought.vLeft) + "開くときに書き換えます。それまで、これらのファイルは今のコモンパレットと違うデータを指しています。\n\n";
    if (other.bAnyStage || other.bDamaged)
        text += "どのステージファイルも、今のコモンパレットと違うデータを指している可能性があります（読めなかった保存の記録を残しました）。\n\n";
    if (!other.vUnknown.empty())
        text += "次のファイルは、今のコモンパレットと違うデータを指している可能性があります：\n" + FileList(other.vUnknown) + "\n";
    if (text.empty()) return;
    if (other.bAnyStage || other.bDamaged || !other.vUnknown.empty())
        text += "中身を確かめてください。確かめ終えるまで、開くたびにお知らせします。";
    // A notice is enough when files were renumbered and nothing is left to check; any remaining
    // doubt makes the box a warning.
    bool onlyDone = other.vOld.empty() && !other.bAnyStage && !other.bDamaged && other.vUnknown.empty();
    MessageBoxOwned(owner, text.c_str(), CAPTION, onlyDone ? NOTICE : MB_OK | MB_ICONWARNING);
}

bool FreeOfUnfinishedPaletteSave(HWND owner, const std::string& path, bool bWrite)
{
    if (Holds(PaletteSaveHoldOn(path), bWrite)) {
        // What held the save back may have let go.
        CommonPaletteFinish finish = FinishCommonPaletteSave();
        // The hold is asked for again because finishing may have changed it: a file that was
        // PENDING and is now NONE skips the box.
        PaletteSaveHold hold = PaletteSaveHoldOn(path);
        if (Holds(hold, bWrite)) {
            std::string shown = Shown(path);
            WriteReport("%s : held by an unfinished common palette save; not %s", shown.c_str(), bWrite ? "written" : "opened");
            std::string text = FormatText("%s は、途中で終わったコモンパレットの保存が%sファイルなので、%s！\n\n", shown.c_str(),
                                          hold == PaletteSaveHold::PENDING ? "まだ書き換えていない" : "書き換える",
                                          bWrite ? "保存できません" : "開けません");
            text += UnfinishedReason(finish);
            text += "\n途中の保存を別の名前で残すと、このファイルを今のまま使えます。別の名前で残しますか？";
            if (!finish.vLeft.empty()) text += "\n（残さないときは、ファイルを開いているプログラムを閉じてから、もう一度行ってください。）";
            // Only a yes followed by a successful set-aside falls through. The numbering check
            // below must still run then, as the file may have been left in the old numbering.
            if (MessageBoxOwned(owner, text.c_str(), CAPTION, MB_YESNO | MB_ICONWARNING) != IDYES || !SetAside(owner)) return false;
        }
    }
    return FollowsPalette(owner, path, bWrite);
}
