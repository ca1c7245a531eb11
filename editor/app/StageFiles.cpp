// The stage editor window's files: opening a stage on the loading thread, saving it over its file
// or as a new file (with the file of an older version moved aside, kept or deleted), stage palette
// files, the question before closing, and the test play of the stage or of the whole game.
#include "editor/app/StageWnd.h"
#include "core/Cursor.h"
#include "core/FileDialog.h"
#include "core/Path.h"
#include "core/Report.h"
#include "editor/shared/AppState.h"
#include "editor/shared/EditorWindows.h"
#include "editor/app/MainWnd.h"
#include "editor/app/ProjectOptionSheet.h"
#include "editor/app/TestPlay.h"
#include "editor/shared/UnfinishedPaletteSave.h"
#include "model/EditorGlobals.h"
#include "model/CommonPaletteChanges.h"
#include "model/CommonPaletteFinish.h"
#include "model/CommonPaletteJournal.h"
#include "model/CommonPaletteSave.h"
#include "model/OtherNumbering.h"
#include "model/PaletteSaveHolds.h"
#include "model/ProjectFiles.h"
#include "model/StageFile.h"
#include <mmsystem.h>
#include <shellapi.h>

namespace {

const char DRIVE_WARNING[] =
    "Vornelda本体が存在するドライブとステージファイルが存在するドライブとが異なります！\n"
    "Vorneldaにおける全てのデータファイルは同一ドライブに保存することを推奨します。";
const DWORD TEST_PLAY_REPEAT_MS = 3000;

// The message window while a file is read or written; its handle keeps painting during a load.
struct ProgressWindow {
    ProgressWindow(cWindow* lpOwner, const char* lpText, const char* lpCaption)
    {
        WindowOpenRequest request;
        request.lpOwner = lpOwner;
        request.lpText = lpText;
        request.lpCaption = lpCaption;
        OpenEditorWindow(EW_MESSAGE, request);
    }
    ~ProgressWindow()                   { CloseEditorWindow(EW_MESSAGE); }
    HWND Handle() const                 { return EditorWindowHandle(EW_MESSAGE); }
};

std::string CurrentStageExtension() { return std::string(FileExtensions[EXT_STAGE]) + "_" + DATA_VERSION_TEXT; }

std::string WithoutExtension(std::string path)
{
    RemoveExtension(path);
    return path;
}

void TellSaveFailed(HWND owner, const std::string& path)
{
    MessageBoxOwned(owner, SaveFailedText(path).c_str(), "エラー", MB_OK);
}

// The file of the stage's older version, after the stage was saved under the current version.
void HandleOldVersionFile(const std::string& former)
{
    switch (PrjOption.m_nOldVerStage) {
    case OLD_VER_MOVE: {
        std::string name = former;
        GetFileNamePart(name);
        std::string target = std::string(ProjectPaths[PATH_STAGE_OLD_VERSION]) + name;
        CreateDirectoryA(ProjectPaths[PATH_STAGE_OLD_VERSION], nullptr);
        if (!MoveFileExA(former.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED))
            WriteReport("%s : the file of the older version could not be moved to %s", former.c_str(), target.c_str());
        break;
    }
    case OLD_VER_DELETE:
        if (!DeleteFileA(former.c_str())) WriteReport("%s : the file of the older version could not be deleted", former.c_str());
        break;
    }
}

} // namespace

bool cStageWnd::OpenStage()
{
    char path[MAX_PATH] = "";
    static const char FILTER[] = "StageFile ( *.stg4_* )\0*.stg4_*\0";
    if (!OpenFileDialog(m_hWnd, path, sizeof(path), "data\\stg4", "読み込むファイルの選択", FILTER, nullptr, FALSE, nullptr)) {
        CheckStagePath();
        return false;
    }
    if (!FreeOfUnfinishedPaletteSave(m_hWnd, path, false)) return false;
    ProgressWindow progress(this, "ステージを読み込んでいます...", "ステージの読み込み");
    if (!MakeRelativePath(path)) ErrorBoxF("%s", DRIVE_WARNING);
    // The loader told why a stage could not be read; the open stage stays as it was, its history
    // too.
    if (!LoadStageThreaded(path, 0, nullptr, progress.Handle(), &StageEdit.m_CommonChanges)) return false;
    ResetUndo();
    StageEdit.m_bStageOpen = 1;
    StageEdit.m_strStagePath = path;
    return true;
}

bool cStageWnd::SaveStage(int bOverwrite)
{
    if (!Stage.HasPlayer())
        MessageBoxOwned(m_hWnd, "まだプレイヤーが配置されていないので遊ぶことはできません！", "警告", MB_OK);
    Stage.KeepOnePlayer();
    std::string extension = CurrentStageExtension();
    std::string former = StageEdit.m_strStagePath;
    if (!former.empty() && HasExtension(former.c_str(), extension.c_str()) && bOverwrite) {
        // A stage a waiting save holds is asked about unchanged too: its file may hold other than what
        // the editor shows. One that already holds it has nothing to write.
        bool held = PaletteSaveHoldOn(former) != PaletteSaveHold::NONE;
        if (!StageEdit.m_bStageChanged && !held) return true;
        if (!FreeOfUnfinishedPaletteSave(m_hWnd, former, true, [](cDataStream& stream) { return Stage.Write(stream); })) return false;
        if (!StageEdit.m_bStageChanged) return true;
        bool saved;
        {
            ProgressWindow progress(this, "ステージを保存しています...", "ステージの保存");
            saved = SaveStageOverwriting(Stage, former.c_str());
        }
        if (!saved) {
            TellSaveFailed(m_hWnd, former);
            return false;
        }
        ForgetOtherNumbering(former);     // written whole in the palette's numbering
        StageEdit.m_bStageChanged = 0;
        return true;
    }

    char path[MAX_PATH] = "";
    if (!former.empty() && bOverwrite) snprintf(path, sizeof(path), "%s", CurrentStagePath(former).c_str());
    std::string filter = FormatText("StageFile ( *.%s )", extension.c_str());
    filter += '\0';
    filter += "*." + extension;
    filter += '\0';
    if (!SaveFileDialog(m_hWnd, path, "data\\stg4\\", "保存先のファイルの選択", filter.c_str(), extension.c_str(), TRUE)) {
        CheckStagePath();
        return false;
    }
    if (!FreeOfUnfinishedPaletteSave(m_hWnd, path, true)) return false;
    bool saved;
    {
        ProgressWindow progress(this, "ステージを保存しています...", "ステージの保存");
        saved = !IsReadOnlyFile(path) && Stage.SaveToFile(path) && HasStageTrailer(path);
    }
    if (!saved) {
        TellSaveFailed(m_hWnd, path);
        return false;
    }
    ForgetOtherNumbering(path);
    if (!MakeRelativePath(path)) ErrorBoxF("%s", DRIVE_WARNING);
    StageEdit.m_strStagePath = path;
    if (!former.empty() && bOverwrite && lstrcmpiA(former.c_str(), path) != 0 &&
        lstrcmpiA(WithoutExtension(former).c_str(), WithoutExtension(path).c_str()) == 0)
        HandleOldVersionFile(former);
    StageEdit.m_bStageChanged = 0;
    return true;
}

void cStageWnd::CheckStagePath()
{
    if (StageEdit.m_strStagePath.empty() || FileExists(StageEdit.m_strStagePath.c_str())) return;
    MessageBoxOwned(m_hWnd,
                    "現在編集中のステージのファイル名が変更された可能性があります。\n"
                    "ステージファイルを開き直さないとデータの上書き保存やテストプレイに失敗する可能性があります。",
                    "警告", MB_OK);
}

bool cStageWnd::LoadStagePalette()
{
    char path[MAX_PATH] = "";
    static const char FILTER[] = "StagePaletteFile ( *.plt4 )\0*.plt4\0";
    if (!OpenFileDialog(m_hWnd, path, sizeof(path), "data\\plt4", "読み込むファイルの選択", FILTER, nullptr, FALSE, nullptr))
        return false;
    if (!FreeOfUnfinishedPaletteSave(m_hWnd, path, false)) return false;
    if (!LoadProjectStagePalette(Stage, path, StageEdit.m_CommonChanges)) {
        // The palette stays as it was.
        ErrorBoxF("%s", DamagedFileText(path).c_str());
        return false;
    }
    return true;
}

// While the common palette's entries stand elsewhere than on disk, the stage palette file is
// written in their new numbering, so the palette is saved with it first.
bool cStageWnd::SaveStagePalette()
{
    bool withCommon = !StageEdit.m_CommonChanges.IsEmpty();
    if (withCommon && MessageBoxOwned(m_hWnd,
                                      "コモンパレットのデータの並びが変更されています。\n"
                                      "ステージパレットを保存すると、コモンパレットも一緒に保存されます。\n保存しますか？",
                                      "保存確認", MB_YESNO) != IDYES)
        return false;
    char path[MAX_PATH] = "";
    static const char FILTER[] = "StagePaletteFile ( *.plt4 )\0*.plt4\0";
    if (!SaveFileDialog(m_hWnd, path, "data\\plt4\\", "保存先のファイルの選択", FILTER, "plt4", FALSE)) return false;
    if (!FreeOfUnfinishedPaletteSave(m_hWnd, path, true)) return false;
    if (withCommon && !SaveCommonPalette()) return false;
    if (!Stage.SavePalette(path)) {
        TellSaveFailed(m_hWnd, path);
        return false;
    }
    ForgetOtherNumbering(path);
    return true;
}

// Before the window closes; false cancels the close. A save that fails or is cancelled keeps the
// editor open, so nothing unsaved is lost. While the common palette's entries stand elsewhere than
// on disk, the stage is numbered as in memory, so saving it saves the palette first, as the
// question says.
bool cStageWnd::ConfirmSave()
{
    if (StageEdit.m_bStageOpen && StageEdit.m_bStageChanged) {
        bool withCommon = !StageEdit.m_CommonChanges.IsEmpty();
        const char* question = withCommon ? "ステージが変更された可能性があります。\n"
                                            "コモンパレットのデータの並びも変更されているので、ステージと一緒にコモンパレットも保存されます。\n"
                                            "保存しますか？"
                                          : "ステージが変更された可能性があります。\n保存しますか？";
        int answer = MessageBoxOwned(m_hWnd, question, "保存確認", MB_YESNOCANCEL);
        if (answer == IDCANCEL) return false;
        if (answer == IDYES) {
            if (withCommon && !SaveCommonPalette()) return false;
            if (!SaveStage(1)) return false;
            StageEdit.m_bStageChanged = 0;
            UpdateTitle();
        }
    }
    if (StageEdit.m_bCommonChanged) {
        int answer = MessageBoxOwned(m_hWnd, "コモンパレットが変更された可能性があります。\n保存しますか？", "保存確認", MB_YESNOCANCEL);
        if (answer == IDCANCEL) return false;
        if (answer == IDYES && !SaveCommonPalette()) return false;
    }
    return true;
}

bool cStageWnd::ConfirmClose()
{
    if (!ConfirmSave()) return false;
    if (!ProjectOptionsSaved() && !SaveProjectOptionsAsking(m_hWnd) &&
        MessageBoxOwned(m_hWnd,
                        "プロジェクトオプションの変更を保存していません。\n保存しないで終了すると、その変更はなくなります。\n終了しますか？",
                        "保存確認", MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    m_bOptionsSettled = true;
    return true;
}

// The palette with every file that follows its changes; when one of them cannot be read or written
// nothing is saved and the author is told which, so that the files can be mended and the save
// made again.
bool cStageWnd::SaveCommonPalette()
{
    cCommonPaletteChanges& changes = StageEdit.m_CommonChanges;
    auto save = [&] {
        if (changes.IsEmpty()) return SaveCommonPaletteWithFiles(changes, HeldByEditor());
        ProgressWindow progress(this, "ステージを更新しています...", "コモンパレットの保存");
        return SaveCommonPaletteWithFiles(changes, HeldByEditor());
    };
    CommonPaletteSave result = save();
    // A save cut short before is finished first; one that cannot be is the author's to settle. What
    // the finish put in place under the editor's documents is followed by them (the settling does
    // it), and only then is the palette written from them.
    if (result.earlier.bFound || result.earlier.bUndone) {
        bool stoppedBy = result.earlier.Unfinished() || result.earlier.bPlacedUnder;
        if (!SettleUnfinishedPaletteSave(m_hWnd, result.earlier)) return false;
        if (stoppedBy) result = save();
    }
    if (!result.stillOld.vLeft.empty()) {
        std::string text = FormatText("次のファイルは、別の名前で残した%sの前のデータの並びのままで、"
                                      "今のデータの並びに書き換えられないので、コモンパレットを保存しませんでした！\n\n",
                                      ChangeName(ReadOtherNumbering().bDatabase));
        for (const std::string& file : result.stillOld.vLeft) text += file + "\n";
        if (!result.stillOld.vDone.empty()) {
            text += "\n次のファイルは、今のデータの並びに書き換えました：\n";
            for (const std::string& file : result.stillOld.vDone) text += file + "\n";
        }
        text += "\nほかのプログラムがまだ書き換えられないファイルを開いていないか、"
                "読み取り専用でないか確かめてから、もう一度保存してください。";
        MessageBoxOwned(m_hWnd, text.c_str(), "エラー", MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!result.bSaved) {
        const char* palette = ProjectPaths[PATH_COMMON_PALETTE];
        if (result.vRefused.size() == 1 && result.vRefused.front() == palette) {
            ReportWriteFailure(palette);
            TellSaveFailed(m_hWnd, palette);
            return false;
        }
        std::string text = "次のファイルを読み込めないか書き込めないので、コモンパレットを保存しませんでした！\n\n";
        for (const std::string& file : result.vRefused) text += file + "\n";
        text += "\nどのファイルも変更していません。これらのファイルを直してから、もう一度保存してください。";
        MessageBoxOwned(m_hWnd, text.c_str(), "エラー", MB_OK);
        return false;
    }
    StageEdit.m_bCommonChanged = 0;
    changes.Clear();
    // The palette is in place; a file that could not follow it yet is the author's to settle.
    if (!result.vLeft.empty()) SettleUnfinishedPaletteSave(m_hWnd, FinishCommonPaletteSave(HeldByEditor()));
    return true;
}

bool AllowCommonErase(HWND owner, int kind, int first, int count)
{
    FilesNaming files;
    {
        WaitCursor wait;
        files = FindFilesNaming(kind, first, count, StageEdit.m_CommonChanges, StageEdit.m_strStagePath);
    }
    // The open stage is numbered as in memory, and named by what it holds there.
    if (StageEdit.m_bStageOpen && NamesCommonEntries(Stage, kind, first, count, cCommonPaletteChanges()))
        files.vNaming.insert(files.vNaming.begin(), StageEdit.m_strStagePath + "（開いているステージ）");
    if (files.vNaming.empty() && files.vPerhaps.empty()) return true;
    auto list = [](const std::vector<std::string>& paths) {
        std::string text;
        for (const std::string& file : paths) text += file + (file == ProjectPaths[PATH_PRJ_OPTION] ? "（データのデフォルト設定）\n" : "\n");
        return text;
    };
    std::string text;
    if (!files.vNaming.empty()) text += "削除するデータは次のステージで使われています！\n\n" + list(files.vNaming) + "\n";
    if (!files.vPerhaps.empty())
        text += "次のファイルは、どのデータの並びか分からないので、削除するデータを使っている可能性があります！\n\n" +
                list(files.vPerhaps) + "\n";
    text += "削除すると、これらのファイルでは\n"
            "・そのデータを継承していたデータは、今の内容のまま継承しなくなります。\n"
            "・ブロックの取得アイテムとショットや剣のアイテムにそのデータを使っていれば、なしになります。\n"
            "・そのデータを召喚するコマンドと「アイテムの取得」は、1番のデータを指すようになります。\n"
            "削除しますか？";
    return MessageBoxOwned(owner, text.c_str(), "データ削除の確認", MB_YESNO) == IDYES;
}

void cStageWnd::TestPlay(int bWholeGame)
{
    std::string program;
    if (!FindGameProgram(program)) {
        ErrorBoxF("%s", GameProgramMissingText().c_str());
        return;
    }
    if (g_bTestPlay) {
        if (timeGetTime() - g_dwTestPlayStart < TEST_PLAY_REPEAT_MS) return;   // a held key or a double click
        ErrorBoxF("二重起動はできません！");
        return;
    }
    g_dwTestPlayStart = timeGetTime();
    g_bTestPlay = 1;
    if (StageEdit.m_bStageOpen) {
        if (StageEdit.m_strStagePath.empty()) {
            ErrorBoxF("ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！");
            g_bTestPlay = 0;
            return;
        }
        if (!Stage.HasPlayer()) {
            MessageBoxOwned(m_hWnd, "プレイヤーが配置されていません！", "エラー", MB_OK);
            g_bTestPlay = 0;
            return;
        }
        if (!SaveCommonPalette()) {             // first: the stage follows its numbering
            g_bTestPlay = 0;
            return;
        }
        if (!SaveStage(1)) {
            ErrorBoxF("ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！");
            g_bTestPlay = 0;
            return;
        }
        StageEdit.m_bStageChanged = 0;
        UpdateTitle();
        ResetUndo();
    }
    std::string stage = bWholeGame ? std::string() : StageEdit.m_strStagePath;
    if (!StartGameProgram(program, stage)) {
        g_bTestPlay = 0;
        ErrorBoxOwnedF(g_hMainWnd, "ゲームプログラムが呼び出せません！");
        return;
    }
    // One F5 comes twice, as the accelerator's command and as the keyboard hook's copy, which
    // waits in the queue until this start is over: on a slow machine the save and the start take
    // longer than the repeat time, so it counts from here.
    g_dwTestPlayStart = timeGetTime();
    g_bAppActive = 0;
}
