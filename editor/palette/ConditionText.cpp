// Condition row texts and the subject and variable names of the condition dialogs.
#include "editor/palette/ConditionText.h"
#include "editor/controls/NameList.h"
#include "editor/palette/EntrySheet.h"
#include "model/CommandTable.h"
#include "model/EditorGlobals.h"
#include "model/FlowChoices.h"

namespace {

// SubjectNames returns a reference, so even the empty answer needs an object that outlives the
// call.
const ChoiceList NO_SUBJECTS = {};

cVector<cEdValInfo>& VariableNames(int nScope) { return nScope == SCOPE_STAGE ? Stage.m_vValInfo : GValInfo; }

// The list with the system entry is used because a stored subject may be COND_SUBJECT_SYSTEM. The
// text follows the open sheet, so the same record can read differently on another sheet.
std::string SubjectName(int nSubject) { return SubjectNames(true).Text(nSubject); }

// A character's status: its name, or for status 0 the character variable.
std::string StatusText(int nSubject, int nStatus, int nVar)
{
    // The system has its own status table and its subject name is left out. This test comes first
    // because status 0 means the character variable only for other subjects.
    if (nSubject == COND_SUBJECT_SYSTEM) return FormatText(" %s", GetStatusRow(true, nStatus).lpName);
    if (nStatus != 0)
        return FormatText(" %s の %s", SubjectName(nSubject).c_str(), GetStatusRow(false, nStatus).lpName);
    return FormatText(" %s の 「%s」", SubjectName(nSubject).c_str(), CharaVarNames.Text(nVar - 1));
}

void AppendStatusCondition(std::string& text, const cEdCondition& c)
{
    text += " ：";
    // Source 0 is a subject's status and source 1 a variable. m_sVar serves both: the character
    // variable when the status is 0, or the number within m_cLeftScope. Any other source, or a
    // subject past the system entry, adds no left side.
    if (c.m_cLeftSrc == 0 && c.m_cSubject <= COND_SUBJECT_SYSTEM)
        text += StatusText(c.m_cSubject, c.m_cStatus, c.m_sVar) + " が";
    else if (c.m_cLeftSrc == 1)
        text += FormatText(" 「%s」が", VariableText(c.m_cLeftScope, c.m_sVar).c_str());
    // The right side is a constant, a random range, another status or a variable. For source 0
    // with value 50 and the percent flag the text gains " 50" here and "%" below, before the
    // comparison's name.
    switch (c.m_cRightSrc) {
    case 0: text += FormatText(" %d", c.m_nValue); break;
    case 1: text += FormatText(" %d～%d", c.m_nRandMin, c.m_nRandMax); break;
    case 2:
        if (c.m_cRightSubject <= COND_SUBJECT_SYSTEM) text += StatusText(c.m_cRightSubject, c.m_cRightStatus, c.m_sRightVar);
        break;
    case 3: text += FormatText(" 「%s」", VariableText(c.m_cRightScope, c.m_sRightVar).c_str()); break;
    }
    if (c.m_bPercent) text += "%";
    text += FormatText(" %s", CompareNames.Text(c.m_cCompare));
}

void AppendFlagCondition(std::string& text, const cEdCondition& c)
{
    text += " ：";
    if (c.m_cSubject <= COND_SUBJECT_SYSTEM) {
        bool bSystem = c.m_cSubject == COND_SUBJECT_SYSTEM;
        const cFlagRow& row = GetFlagRow(bSystem, c.m_cStatus);
        // For a flag, m_cStatus selects the flag and m_sVar holds its value, counted from the
        // row's minimum. With nMin 1, a stored 3 shows the choice at index 2.
        const char* lpValue = row.lpChoices->Text(c.m_sVar - row.nMin);
        if (bSystem) text += FormatText(" %s が %s", row.lpName, lpValue);
        else text += FormatText(" %s の %s が %s", SubjectName(c.m_cSubject).c_str(), row.lpName, lpValue);
    }
    text += FormatText(" %s", CompareNames.Text(c.m_cCompare));
}

} // namespace

const ChoiceList& SubjectNames(bool bWithSystem)
{
    switch (OpenSheetKind()) {
    case SHEET_NONE:
        return NO_SUBJECTS;
    case SHEET_CHARA:
        return bWithSystem ? SubjectSelfTargetSystemNames : SubjectSelfTargetNames;
    case SHEET_ITEM:
        // An item sheet uses the self names only while its effects are edited. Otherwise it leaves
        // the switch and gets the player names, like the sheet kinds that have no case here.
        if (ItemEffectsEdited()) return bWithSystem ? SubjectSelfTargetSystemNames : SubjectSelfTargetNames;
        break;
    }
    return bWithSystem ? SubjectPlayerTargetSystemNames : SubjectPlayerTargetNames;
}

std::string VariableText(int nScope, int nNumber)
{
    cVector<cEdValInfo>& names = VariableNames(nScope);
    std::string number;
    NumToStrPad(number, nNumber, 3);
    // A number outside the table keeps its digits and loses only the name, so 7 in a table of 5
    // gives "007 ". Number 0 passes the test, although the combos do not offer it.
    bool bKnown = nNumber >= 0 && nNumber < names.Count();
    return number + " " + (bKnown ? names[(size_t)nNumber].m_strName : std::string());
}

void MakeVariableList(cVector<std::string>& out, int nScope) { MakeNumberedList(out, VariableNames(nScope)); }

void FormatCondition(std::string& text, const cEdCondition& c)
{
    // The assignment drops whatever the caller's string held; everything after it appends.
    text = CondKindNames.Text(c.m_cKind);
    switch (c.m_cKind) {
    case COND_COMMON_VAR:
    case COND_STAGE_VAR: {
        int scope = c.m_cKind == COND_COMMON_VAR ? SCOPE_COMMON : SCOPE_STAGE;
        text += FormatText(" ： 「%s」 が %d %s", VariableText(scope, c.m_sVar).c_str(), c.m_nValue, CompareNames.Text(c.m_cCompare));
        break;
    }
    case COND_CHARA_VAR:
        // Character variables are numbered from 1 and the name list from 0, so variable 1 reads
        // index 0.
        text += FormatText(" ： キャラ変数 「%s」が %d %s", CharaVarNames.Text(c.m_sVar - 1), c.m_nValue,
                           CompareNames.Text(c.m_cCompare));
        break;
    case COND_STATUS:
        AppendStatusCondition(text, c);
        break;
    case COND_FLAG:
        AppendFlagCondition(text, c);
        break;
    case COND_STATE:
        text += " ：";
        if (c.m_cSubject <= COND_SUBJECT_SYSTEM)
            text += FormatText(" %s が %s", SubjectName(c.m_cSubject).c_str(), CharaStateNames.Text(c.m_cStatus));
        // For a state condition m_cStatus is the state and m_cCompare an index into IfNames. The
        // meaning of both fields depends on the kind, so a record has to be read by its kind
        // first.
        text += FormatText(" %s", IfNames.Text(c.m_cCompare));
        break;
    case COND_DISTANCE:
        text += FormatText(" ： %s %d %s", DistanceAxisNames.Text(c.m_cAxis), c.m_nValue, DistanceRangeNames.Text(c.m_cCompare));
        break;
    }
}

void FormatConditionRow(std::string& text, int, cEdCondition* lpCond) { FormatCondition(text, *lpCond); }
