// The command summaries: one formatter per kind of the character command set, and the item
// effects' own flow change; the other item effects share the formatter of their character kind.
#include "editor/flow/CommandText.h"
#include "editor/controls/NumberText.h"
#include "editor/palette/ConditionText.h"
#include "model/CommandTable.h"
#include "model/EditorGlobals.h"
#include "model/FlowChoices.h"
#include "model/ProjectGlobals.h"
#include <cstdint>

namespace {

// Builds the line that a command list shows for a command. FormatCommandLine finds the kind's
// name, picks a pair of formatters from CommandFormatTable and runs them in turn: the first writes
// the time column, the second the parameters after the name. The formatters append to the string
// they are given and read the command, while names of records and palette entries come from the
// global database, palettes and stage. Those that read a movement or shot record rely on
// FormatCommandLine to supply a missing one first.
const ChoiceList OperationWords = { "＝", "＋", "－", "×", "÷", "÷ X の余り", "X ％" };

// A parameter beyond the end of the vector reads as 0, so the formatters can ask for fixed
// positions in a command that holds fewer.
int32_t Param(const cEdCommand& c, int n) { return n < c.m_vParam.Count() ? c.m_vParam[(size_t)n] : 0; }

// The time column.
void AppendTime(std::string& text, const cEdCommand& c, int value)
{
    // The value is narrowed to a signed 16-bit number first; -32768 to 32767 show unchanged. A
    // parallel command with time 5 gives "P-5", any other "5".
    text += FormatText(c.m_bParallel == 1 ? "P-%d" : "%d", (int)(int16_t)value);
}
void AppendTimeText(std::string& text, const cEdCommand& c, const std::string& time)
{
    // Takes the time as finished text, so estimates and the bare "?" get the same parallel mark as
    // plain numbers.
    text += (c.m_bParallel == 1 ? "P-" : "") + time;
}
void AppendEstimate(std::string& text, const cEdCommand& c, double time)
{
    AppendTimeText(text, c, FormatText("%0.1lf?", time));
}

double MoveTimeFromDistance(int speed, int distance, int unit)
{
    // Without speed there is no time to estimate, and the division below must not run.
    if (speed == 0) return 0.0;
    // Unit 1 counts dots; any other unit counts steps of 16 dots, so a distance of 5 becomes 80.
    double dots = unit == 1 ? distance : distance * 16.0;
    // Speed is held in tenths, and 10.0 keeps its fraction. Speed 40 over 80 dots gives 80 / 4.0 /
    // 6.0 = 3.33, shown as "3.3?".
    return dots / (speed / 10.0) / 6.0;
}

double CircleTimeFromAngle(int end, int start, int speed)
{
    // Zero speed would divide by zero, so the estimate is 0.
    if (speed == 0) return 0.0;
    // The cast comes before the division so that the quotient keeps its fraction. From 0 to 360 at
    // speed 60 this is 6 * 10 / 6 = 10.0. A turn to a smaller angle needs a negative speed to give
    // a positive time.
    return (double)(end - start) / speed * 10.0 / 6.0;
}

std::string Number3(int value)
{
    std::string number;
    NumToStrPad(number, value, 3);
    return number;
}

// The name of a palette entry (0 common palette, 1 stage palette); empty outside the palette.
template<class T>
std::string EntryName(const cVector<T>& common, const cVector<T>& stage, int palette, int index)
{
    // A palette number other than 0 or 1 selects no list, and the next line then returns an empty
    // name without looking at the index.
    const cVector<T>* lpList = palette == 0 ? &common : palette == 1 ? &stage : nullptr;
    return lpList && index >= 0 && index < lpList->Count() ? (*lpList)[(size_t)index].m_strName : std::string();
}

template<class T>
std::string EntryRow(const cVector<T>& common, const cVector<T>& stage, int palette, int index)
{
    // The number is printed even if the entry has no name or does not exist, so the row still
    // shows what the command refers to.
    return FormatText(" 「%s %s」", Number3(index).c_str(), EntryName(common, stage, palette, index).c_str());
}

// A database record that a command names; none when the record was deleted since (the author
// may delete records in the database window while a flow that names them is shown).
template<class T>
const T* FindRecord(const cVector<T>& list, int index)
{
    // The pointer leads into the list itself, so use it at once and do not keep it across a change
    // of the list.
    return index >= 0 && index < list.Count() ? &list[(size_t)index] : nullptr;
}

// The name of a database record, or its number marked as missing.
template<class T>
std::string RecordName(const cVector<T>& list, int index)
{
    const T* lpRecord = FindRecord(list, index);
    // A command that names a deleted record 12 shows "12番(未登録)".
    return lpRecord ? lpRecord->m_strName : FormatText("%d番(未登録)", index);
}

// The time a movement takes: estimated from speed and distance, else its own.
void MoveTime(std::string& text, const cEdCommand& c)
{
    const cEdMove& m = *c.m_spMove;
    // Set type 2 fixes speed and distance, so the time has to be worked out; for the other types
    // the command's own time is shown.
    if (m.m_nSetType == 2) AppendEstimate(text, c, MoveTimeFromDistance(m.m_nSpeed, m.m_nDistance, m.m_nDistUnit));
    else AppendTime(text, c, c.m_nTime);
}

void MoveTarget(std::string& text, const cEdMove& m, bool bBothAlways)
{
    // Direction type 0 names a direction and adds the angle unless it is 0; type 1 shows target
    // coordinates; other types add nothing.
    if (m.m_nDirType == 0) {
        text += FormatText(" %s", DirectionNames.Text(m.m_nDirection));
        if (m.m_nAngle != 0) text += FormatText("%d", m.m_nAngle);
    } else if (m.m_nDirType == 1) {
        // An axis that is not aimed at shows "-", so a target on X alone with value 5 reads "
        // 目標(5,-)". With bBothAlways the two flags are ignored.
        bool x = bBothAlways || m.m_bTargetX, y = bBothAlways || m.m_bTargetY;
        text += " 目標(" + (x ? FormatText("%d", m.m_nTargetX) : std::string("-")) + "," +
                (y ? FormatText("%d", m.m_nTargetY) : std::string("-")) + ")";
    }
}

void MoveSetting(std::string& text, const cEdCommand& c)
{
    const cEdMove& m = *c.m_spMove;
    const char* unit = m.m_nDistUnit == 1 ? "dot" : "";
    // Two of time, speed and distance are set and the third follows from them, so the line shows
    // the two that the set type names. An unknown type adds nothing.
    switch (m.m_nSetType) {
    case 0: text += FormatText(" 時%d 速%d", c.m_nTime, m.m_nSpeed); break;
    case 1: text += FormatText(" 時%d 距%d%s", c.m_nTime, m.m_nDistance, unit); break;
    case 2: text += FormatText(" 速%d 距%d%s", m.m_nSpeed, m.m_nDistance, unit); break;
    }
}

// One formatter: the time column, then the parameters after the name.
struct cCommandFormat {
    // Both functions append to the text, so lpTime has to run before the name is added and
    // lpParams after it.
    void (*lpTime)(std::string& text, const cEdCommand& c);
    void (*lpParams)(std::string& text, const cEdCommand& c);
};

void OwnTime(std::string& text, const cEdCommand& c) { AppendTime(text, c, c.m_nTime); }
// For kinds that finish at once: the column shows 0, or "P-0" when parallel, whatever m_nTime
// holds.
void NoTime(std::string& text, const cEdCommand& c) { AppendTime(text, c, 0); }
void NoParams(std::string&, const cEdCommand&) {}

// Passes false, so the target flags decide which coordinates are shown.
void LineMove(std::string& text, const cEdCommand& c)
{
    MoveTarget(text, *c.m_spMove, false);
    MoveSetting(text, c);
}
// Differs from LineMove in showing both target coordinates whatever the flags say.
void AvoidMove(std::string& text, const cEdCommand& c)
{
    MoveTarget(text, *c.m_spMove, true);
    MoveSetting(text, c);
}

void CircleTime(std::string& text, const cEdCommand& c)
{
    const cEdMove& m = *c.m_spMove;
    // A circle reuses two movement fields: m_nAngle is the start angle and m_nDistance the end
    // angle. Set type 1 gives a speed instead of a time, so the time is estimated.
    if (m.m_nSetType == 1) AppendEstimate(text, c, CircleTimeFromAngle(m.m_nDistance, m.m_nAngle, m.m_nSpeed));
    else AppendTime(text, c, c.m_nTime);
}
void CircleMove(std::string& text, const cEdCommand& c)
{
    const cEdMove& m = *c.m_spMove;
    // Shows the value that was set, speed or time, and leaves the derived one to the time column.
    text += m.m_nSetType == 1 ? FormatText(" 速%d", m.m_nSpeed) : FormatText(" 時%d", c.m_nTime);
    text += FormatText(" 角%d～%d", m.m_nAngle, m.m_nDistance);
}

void Jump(std::string& text, const cEdCommand& c)
{
    int type = Param(c, 0);
    // Types 0 and 1 have one height in parameter 2. Type 2 has a range whose lower end is
    // parameter 4 and whose upper end is the same parameter 2. Other types show no height.
    if (type == 0 || type == 1) text += FormatText(" 高さ%d", Param(c, 2));
    else if (type == 2) text += FormatText(" 高さ%d～%d", Param(c, 4), Param(c, 2));
}

void Shot(std::string& text, const cEdCommand& c)
{
    // The shot record must exist here; FormatCommandLine creates a default one in its copy when
    // the command has none.
    const cEdShot& s = *c.m_spShot;
    text += FormatText(" %s 数%d(%d)", ShotPatternNames.Text(s.m_nFormation), s.m_nCount, s.m_nCloneCount);
    text += FormatText(" %s", DirectionNames.Text(s.m_nDirection));
    if (s.m_nAngle != 0) text += FormatText("%d", s.m_nAngle);
    text += FormatText(" 速%d 威%d %s", s.m_nSpeed, s.m_nPower, ShotOrbitNames.Text(s.m_nMoveType));
}

void Sword(std::string& text, const cEdCommand& c)
{
    const cEdShot& s = *c.m_spShot;
    // In a sword command m_nMoveType is the index of a sword type in the database, not a shot
    // orbit as in Shot.
    text += FormatText(" %s 威%d", RecordName(g_Database.m_vSwordType, s.m_nMoveType).c_str(), s.m_nPower);
}

void SummonBlock(std::string& text, const cEdCommand& c)
{
    const cEdShot& s = *c.m_spShot;
    // Type 1 removes a block and so names no palette entry; types 0 and 2 show the entry, and any
    // other type adds nothing.
    if (s.m_nSummonType == 1) text += " ブロックを消す";
    else if (s.m_nSummonType == 0 || s.m_nSummonType == 2)
        text += EntryRow(CommonPalette.m_vBlock, Stage.m_vPalBlock, s.m_nSummonPalette, s.m_nSummonNo);
}
void SummonChara(std::string& text, const cEdCommand& c)
{
    const cEdShot& s = *c.m_spShot;
    text += EntryRow(CommonPalette.m_vChara, Stage.m_vPalChara, s.m_nSummonPalette, s.m_nSummonNo);
}
void SummonItem(std::string& text, const cEdCommand& c)
{
    const cEdShot& s = *c.m_spShot;
    text += EntryRow(CommonPalette.m_vItem, Stage.m_vPalItem, s.m_nSummonPalette, s.m_nSummonNo);
}

void FlowOp(std::string& text, const cEdCommand& c)
{
    text += FormatText(" %s %s", FlowOperationNames.Text(Param(c, 0)), FlowTargetNames.Text(Param(c, 1)));
    // The flow ID in parameter 2 matters for target 2 alone, so it is left out for the others.
    if (Param(c, 1) == 2) text += FormatText("(%s)", FlowIdNames.Text(Param(c, 2)));
}

// This kind keeps its time in parameter 0 instead of m_nTime.
void GameWaitTime(std::string& text, const cEdCommand& c) { AppendTime(text, c, Param(c, 0)); }

// A window shown until closed, for a time or until the user's key.
void ShownTime(std::string& text, const cEdCommand& c, bool bErase, int nMode, int nTime)
{
    // Erasing is tested first because mode and time mean nothing then. The fixed texts ignore
    // m_bParallel; mode 2 goes through AppendTime and respects it. An unknown mode leaves the
    // column empty.
    if (bErase) text += "P-0";
    else if (nMode == 0) text += "?";
    else if (nMode == 1) text += "P-∞";
    else if (nMode == 2) AppendTime(text, c, nTime);
}
// Parameter 15 marks an erase, 6 holds the mode and 7 the time used by mode 2.
void MessageTime(std::string& text, const cEdCommand& c) { ShownTime(text, c, Param(c, 15) != 0, Param(c, 6), Param(c, 7)); }
void Message(std::string& text, const cEdCommand& c)
{
    text += Param(c, 15) != 0 ? std::string(" メッセージの消去") : " " + c.m_strText;
}

void Warp(std::string& text, const cEdCommand& c)
{
    const cEdMove& m = *c.m_spMove;
    text += FormatText(" %s", WarpSettingNames.Text(m.m_nDirType));
    // Settings 0 and 1 are relative moves by direction and distance, setting 2 a target type with
    // a coordinate pair. Any other setting shows its name alone.
    if (m.m_nDirType == 0 || m.m_nDirType == 1)
        text += FormatText(" %s 距%d", DirectionNames.Text(m.m_nDirection), m.m_nDistance);
    else if (m.m_nDirType == 2)
        text += FormatText(" %s (%d,%d)", WarpTargetTypeNames.Text(m.m_nTargetType), m.m_nTargetX, m.m_nTargetY);
}

void Target(std::string& text, const cEdCommand& c) { text += FormatText(" %s", TargetChoiceNames.Text(Param(c, 0))); }

// A status of a subject (" 自分 の HP", " 時間"), or a character variable by its number 1..8
// (" 自分 の 「1 キャラ変数-1」").
std::string StatusOperand(int subject, int status, int variable, const ChoiceList& subjects)
{
    if (subject == 0 || subject == 1) {
        // Status 0 stands for a character variable. Variables count from 1 and the name list from
        // 0, so variable 1 takes entry 0.
        if (status == 0) return FormatText(" %s の 「%s」", subjects.Text(subject), CharaVarNames.Text(variable - 1));
        return FormatText(" %s の %s", subjects.Text(subject), GetStatusRow(false, status).lpName);
    }
    if (subject == 2) return FormatText(" %s", GetStatusRow(true, status).lpName);
    // An unknown subject gives an empty operand, which StatusOp checks before it adds the
    // particle.
    return std::string();
}
std::string VariableOperand(int scope, int number)
{
    // Scope 1 is the stage; every other value falls back to the common variables.
    return FormatText(" 「%s」", VariableText(scope == 1 ? SCOPE_STAGE : SCOPE_COMMON, number).c_str());
}

void StatusOp(std::string& text, const cEdCommand& c)
{
    // Parameter 0 chooses the left side: 0 a status or character variable, 1 a common or stage
    // variable. Parameter 2 is the variable's number in both cases.
    if (Param(c, 0) == 0) {
        std::string left = StatusOperand(Param(c, 3), Param(c, 4), Param(c, 2), SubjectSelfTargetNames);
        if (!left.empty()) text += left + (left.back() == ']' || left.compare(left.size() - 2, 2, "」") == 0 ? "を" : " を");
    } else if (Param(c, 0) == 1) {
        text += VariableOperand(Param(c, 1), Param(c, 2)) + "を";
    }
    text += FormatText(" %s", OperationWords.Text(Param(c, 5)));
    // Parameter 6 chooses the right side: 0 a constant, 1 a range from low to high, 2 a status or
    // character variable, 3 a common or stage variable.
    switch (Param(c, 6)) {
    case 0: text += FormatText(" %d", Param(c, 7)); break;
    case 1: text += FormatText(" %d～%d", Param(c, 8), Param(c, 9)); break;
    // Uses the subject list that includes the system. Parameter 11 is the variable number here and
    // in case 3, so its meaning depends on parameter 6.
    case 2: text += StatusOperand(Param(c, 12), Param(c, 13), Param(c, 11), SubjectSelfTargetSystemNames); break;
    case 3: text += VariableOperand(Param(c, 10), Param(c, 11)); break;
    }
    if (Param(c, 14) != 0) text += "%";
}

void StatusOp2(std::string& text, const cEdCommand& c)
{
    int subject = Param(c, 0), value = Param(c, 2);
    bool bSystem = subject == 2;
    // Returns before the flag table is consulted, so an unknown subject leaves just the time and
    // the name in the line.
    if (!bSystem && subject != 0 && subject != 1) return;
    const cFlagRow& flag = GetFlagRow(bSystem, Param(c, 1));
    // The choice texts start at the flag's smallest value: with nMin 1, value 1 takes text 0. A
    // flag without choices shows an empty value.
    const char* valueText = flag.lpChoices ? flag.lpChoices->Text(value - flag.nMin) : "";
    if (bSystem) text += FormatText(" %s を %s にする", flag.lpName, valueText);
    else text += FormatText(" %s の %s を %s にする", SubjectSelfTargetNames.Text(subject), flag.lpName, valueText);
}

void GetItem(std::string& text, const cEdCommand& c)
{
    text += EntryRow(CommonPalette.m_vItem, Stage.m_vPalItem, Param(c, 0), Param(c, 1));
}

void AnimeSet(std::string& text, const cEdCommand& c) { text += " " + RecordName(g_Database.m_vAnimeSet, Param(c, 0)); }

void AnimeTime(std::string& text, const cEdCommand& c)
{
    // The time is the sum over the animation's patterns; a missing record leaves it at 0.
    int16_t sum = 0;
    if (const cEdAnime* lpAnime = FindRecord(g_Database.m_vAnime, Param(c, 0))) {
        for (const cEdAnimePattern& pattern : lpAnime->m_vPattern) {
            sum = (int16_t)(sum + pattern.m_nTime);
            // The cap is applied after each pattern, so the running sum stays at 9999 or below:
            // 6000 + 6000 becomes 9999.
            if (sum > 9999) sum = 9999;
        }
    }
    AppendTime(text, c, sum);
}
void Anime(std::string& text, const cEdCommand& c) { text += " " + RecordName(g_Database.m_vAnime, Param(c, 0)); }

void EffectTime(std::string& text, const cEdCommand& c)
{
    // Number 0 clears the effect, which takes no time, so no record is looked up.
    if (Param(c, 0) == 0) {
        text += "P-0";
        return;
    }
    int16_t sum = 0;
    if (const cEdEffect* lpEffect = FindRecord(g_Database.m_vEffect, Param(c, 0)))
        for (const cEdEffectFrame& frame : lpEffect->m_vFrame) sum = (int16_t)(sum + frame.m_nTime);
    AppendTime(text, c, sum);
}
void Effect(std::string& text, const cEdCommand& c)
{
    text += Param(c, 0) == 0 ? std::string(" エフェクトの消去") : " " + RecordName(g_Database.m_vEffect, Param(c, 0));
}

// A character or screen effect runs for its own time, twice as long when it runs there and back.
template<class T>
void EntryEffectTime(std::string& text, const cEdCommand& c, cVector<T>& list)
{
    const T* lpEffect = FindRecord(list, Param(c, 0));
    // The effect's duration is its parameter 1; a deleted record counts as 0.
    int time = lpEffect ? (int16_t)lpEffect->m_nParam[1] : 0;
    // Play mode 2 runs there and back, so a duration of 30 shows as 60.
    AppendTime(text, c, Param(c, 1) == 2 ? time * 2 : time);
}
template<class T>
void EntryEffect(std::string& text, const cEdCommand& c, cVector<T>& list)
{
    if (Param(c, 0) == 0) {
        text += " なし";
        return;
    }
    text += " " + RecordName(list, Param(c, 0));
    // Play mode 0 is the plain case and goes unmentioned, like an effect that does not loop.
    if (Param(c, 1) != 0) text += FormatText(" %s", PlayModeNames.Text(Param(c, 1)));
    if (Param(c, 2) != 0) text += " ループ実行";
}
// These four wrappers fix the list for the two templates, because the table needs plain functions
// that take a text and a command.
void CharaEffectTime(std::string& text, const cEdCommand& c) { EntryEffectTime(text, c, g_Database.m_vCharaEffect); }
void CharaEffect(std::string& text, const cEdCommand& c) { EntryEffect(text, c, g_Database.m_vCharaEffect); }
void ScrEffectTime(std::string& text, const cEdCommand& c) { EntryEffectTime(text, c, g_Database.m_vScrEffect); }
void ScrEffect(std::string& text, const cEdCommand& c) { EntryEffect(text, c, g_Database.m_vScrEffect); }

// Picture 0 means erase; parameters 8 and 9 are the PIC_DURATION and PIC_TIME slots of the picture
// dialog.
void PictureTime(std::string& text, const cEdCommand& c) { ShownTime(text, c, Param(c, 0) == 0, Param(c, 8), Param(c, 9)); }
void Picture(std::string& text, const cEdCommand& c)
{
    text += Param(c, 0) == 0 ? std::string(" ピクチャーの消去") : " " + RecordName(g_Database.m_vPicture, Param(c, 0));
}

void ScreenColorTime(std::string& text, const cEdCommand& c)
{
    // A flash repeats parameter 5 as often as parameter 7 says, so time 5 with 3 flashes shows 15.
    AppendTime(text, c, Param(c, 6) != 0 ? Param(c, 5) * Param(c, 7) : Param(c, 5));
}
void ScreenColor(std::string& text, const cEdCommand& c)
{
    // Going back to the normal colour uses neither colour nor flash, so neither is shown.
    if (Param(c, 4) != 0) {
        text += " 元に戻す";
        return;
    }
    text += FormatText(" R%d G%d B%d %d%%", Param(c, 0), Param(c, 1), Param(c, 2), Param(c, 3));
    if (Param(c, 6) != 0) text += FormatText(" 瞬間表示 × %d", Param(c, 7));
}

void Background(std::string& text, const cEdCommand& c)
{
    text += FormatText(" %d番 を %s", Param(c, 0), VisibilityNames.Text(Param(c, 1)));
}
void Sound(std::string& text, const cEdCommand& c) { text += " " + RecordName(g_Database.m_vSound, Param(c, 0)); }
void Bgm(std::string& text, const cEdCommand& c) { text += " " + RecordName(g_Database.m_vBgm, Param(c, 0)); }
void Code(std::string& text, const cEdCommand& c) { text += " " + c.m_strText; }

// The command does not tell how long a jump lasts, so the column shows "?" or, when parallel,
// "P-?".
void JumpTime(std::string& text, const cEdCommand& c) { AppendTimeText(text, c, "?"); }

// Indexed by the character command kind.
const cCommandFormat CommandFormatTable[COMMAND_KIND_COUNT] = {
    { nullptr, nullptr },
    { OwnTime, NoParams },              // ウエイト
    { MoveTime, LineMove },             // 直線移動
    { MoveTime, MoveSetting },          // 地上折り返し移動
    { CircleTime, CircleMove },         // 円移動
    { MoveTime, MoveSetting },          // 突撃移動
    { MoveTime, MoveSetting },          // 誘導移動
    { MoveTime, AvoidMove },            // 画面外回避移動
    { OwnTime, NoParams },              // 移動の無効化
    { OwnTime, [](std::string& t, const cEdCommand& c) { t += FormatText(" %s", FacingChangeNames.Text(Param(c, 0))); } },
    { JumpTime, Jump },                 // ジャンプ
    { OwnTime, Shot },
    { OwnTime, Sword },
    { OwnTime, SummonBlock },
    { OwnTime, SummonChara },
    { OwnTime, SummonItem },
    { NoTime, FlowOp },
    { NoTime, NoParams },               // ステージクリア
    { GameWaitTime, NoParams },
    { MessageTime, Message },
    { NoTime, Warp },
    { NoTime, Target },
    { NoTime, StatusOp },
    { NoTime, StatusOp2 },
    { OwnTime, GetItem },
    { NoTime, NoParams },               // グラフィックの変更
    { NoTime, AnimeSet },
    { AnimeTime, Anime },
    { EffectTime, Effect },
    { CharaEffectTime, CharaEffect },
    { ScrEffectTime, ScrEffect },
    { PictureTime, Picture },
    { ScreenColorTime, ScreenColor },
    { NoTime, Background },
    { NoTime, Sound },
    { NoTime, Bgm },
    { NoTime, Code },
};

// Kept apart from the table because this kind has no character kind to index it by.
const cCommandFormat ItemFlowChangeFormat = { NoTime, NoParams };

} // namespace

void FormatCommandLine(std::string& text, const cEdCommand& command)
{
    // Cleared first, so each early return below leaves an empty line and not the text of an
    // earlier row.
    text.clear();
    const cCommandRow& row = GetCommandRow(command.m_nSet, command.m_nKind);
    if (!row.lpName || !*row.lpName) return;
    int kind = command.GetCharaKind();
    const cCommandFormat* lpFormat = nullptr;
    // CMD_NONE must not reach the table. An item effect with a character counterpart uses that
    // kind's row, and the item flow change is the one exception handled here.
    if (kind != CMD_NONE) lpFormat = &CommandFormatTable[kind];
    else if (command.m_nSet == COMMAND_SET_ITEM && command.m_nKind == ITEM_CMD_CHANGE_FLOW) lpFormat = &ItemFlowChangeFormat;
    if (!lpFormat) return;
    // The movement and shot kinds read their records; one read without them shows defaults.
    cEdCommand shown;
    const cEdCommand* lpShown = &command;
    // The copy is made just when a needed record is missing, and the defaults go into it, so the
    // command in the list stays unchanged. The copy is declared outside this block because lpShown
    // still points to it when the formatters run.
    if ((command.NeedsMove() && !command.m_spMove) || (command.NeedsShot() && !command.m_spShot)) {
        shown = command;
        if (!shown.m_spMove && shown.NeedsMove()) shown.NewMove();
        if (!shown.m_spShot && shown.NeedsShot()) shown.NewShot();
        lpShown = &shown;
    }
    std::string line;
    lpFormat->lpTime(line, *lpShown);
    line += FormatText(" ◆ %s ◆", row.lpName);
    lpFormat->lpParams(line, *lpShown);
    text = line;
}

// Gives FormatCommandLine the form of a list's row callback. The pointer is dereferenced, so it
// must not be null.
void FormatCommandRow(std::string& text, int, cEdCommand* lpCommand) { FormatCommandLine(text, *lpCommand); }
