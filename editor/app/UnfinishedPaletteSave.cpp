// Boxes about a common palette save cut short.
#include "editor/app/UnfinishedPaletteSave.h"
#include "core/Path.h"
#include "core/Report.h"

namespace {

const char CAPTION[] = "コモンパレットの保存";

std::string FileList(const std::vector<std::string>& files)
{
    std::string list;
    for (const std::string& file : files) list += file + "\n";
    return list;
}

// Why the save cannot go on; the files it could not put in place are the only reason trying again helps.
std::string UnfinishedReason(const CommonPaletteFinish& finish)
{
    if (finish.bDamaged)
        return FormatText("その記録 %s が読めないので、続きを行えません！\n", CommonPaletteJournalPath());
    if (!finish.vRefused.empty())
        return "次の理由で、続きを行えません！どのファイルも変更していません。\n" + FileList(finish.vRefused);
    std::string text;
    if (!finish.vDone.empty()) text += "次のファイルは保存しました：\n" + FileList(finish.vDone) + "\n";
    return text + "次のファイルは、まだ書き換えられません：\n" + FileList(finish.vLeft) +
           "\nほかのプログラム（バックアップやウイルス対策のソフトなど）が、これらのファイルを開いている可能性があります。\n";
}

bool SetAside(HWND owner)
{
    CommonPaletteSetAside aside = SetAsideCommonPaletteSave();
    MessageBoxOwned(owner, CommonPaletteSetAsideText(aside).c_str(), CAPTION, MB_OK);
    return aside.bDone;
}

bool Holds(PaletteSaveHold hold, bool write) { return hold == PaletteSaveHold::PENDING || (write && hold != PaletteSaveHold::NONE); }

} // namespace

bool SettleUnfinishedPaletteSave(HWND owner, CommonPaletteFinish finish)
{
    for (;;) {
        std::string told = CommonPaletteFinishText(finish);
        if (!told.empty()) MessageBoxOwned(owner, told.c_str(), CAPTION, MB_OK);
        if (!finish.Unfinished()) return true;
        std::string text = "コモンパレットの保存が、途中で終わっています。\n" + UnfinishedReason(finish);
        if (!finish.vLeft.empty()) {
            text += "\n「はい」：もう一度書き換えてみます。\n"
                    "「いいえ」：途中の保存を別の名前で残して、これらのファイルを今のまま使います。\n"
                    "「キャンセル」：このまま続けます。書き換えが済むまで、これらのファイルは開くことも保存することもできません。";
            int answer = MessageBoxOwned(owner, text.c_str(), CAPTION, MB_YESNOCANCEL);
            if (answer == IDYES) {
                finish = FinishCommonPaletteSave();
                continue;
            }
            return answer == IDNO && SetAside(owner);
        }
        text += "\n「はい」：途中の保存を別の名前で残して、プロジェクトを今のまま使います。\n"
                "「いいえ」：このまま続けます。途中の保存を残したままでは、コモンパレットもこの保存のファイルも保存できず、"
                "まだ書き換えていないファイルは開けません。";
        return MessageBoxOwned(owner, text.c_str(), CAPTION, MB_YESNO) == IDYES && SetAside(owner);
    }
}

bool FreeOfUnfinishedPaletteSave(HWND owner, const std::string& path, bool bWrite)
{
    if (!Holds(PaletteSaveHoldOn(path), bWrite)) return true;
    // What held the save back may have let go.
    CommonPaletteFinish finish = FinishCommonPaletteSave();
    PaletteSaveHold hold = PaletteSaveHoldOn(path);
    if (!Holds(hold, bWrite)) return true;
    std::string shown = path;
    MakeRelativePath(shown);
    if (shown.compare(0, 2, ".\\") == 0) shown.erase(0, 2);
    WriteReport("%s : held by an unfinished common palette save; not %s", shown.c_str(), bWrite ? "written" : "opened");
    std::string text = FormatText("%s は、途中で終わったコモンパレットの保存が%sファイルなので、%s！\n\n", shown.c_str(),
                                  hold == PaletteSaveHold::PENDING ? "まだ書き換えていない" : "書き換える",
                                  bWrite ? "保存できません" : "開けません");
    text += UnfinishedReason(finish);
    text += "\n途中の保存を別の名前で残すと、このファイルを今のまま使えます。別の名前で残しますか？";
    if (!finish.vLeft.empty()) text += "\n（残さないときは、ファイルを開いているプログラムを閉じてから、もう一度行ってください。）";
    return MessageBoxOwned(owner, text.c_str(), CAPTION, MB_YESNO) == IDYES && SetAside(owner);
}
