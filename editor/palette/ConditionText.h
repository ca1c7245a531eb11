// The one-line text of a condition in every condition list (the entry pages' appearance
// conditions and the flow page's conditions), the subject names the condition dialogs offer and
// the numbered names of common and stage variables.
#pragma once
#include "model/ChoiceList.h"
#include "model/EdCondition.h"
#include <string>

// The row text: the kind's name, then what it compares. A kind outside the seven gives an empty
// line; an index of a name table that a damaged record holds gives an empty name.
void FormatCondition(std::string& text, const cEdCondition& cond);
// The row-text callback of the condition lists.
void FormatConditionRow(std::string& text, int nIndex, cEdCondition* lpCond);

// The subjects of status conditions: "自分" while a character's flows or an item's effects are
// edited, "主人公" on blocks and on an item's own page; with or without "システム". No entry sheet
// open: an empty list.
const ChoiceList& SubjectNames(bool bWithSystem);

// Variable scopes of conditions and their name tables: common variables (GValInfo) and the stage's.
enum VariableScope { SCOPE_COMMON, SCOPE_STAGE };
// "NNN name": the number with three digits and the variable's name (none for a number outside
// the table).
std::string VariableText(int nScope, int nNumber);
// The numbered names of variables 1 .. n-1 of a scope (the choices of a variable combo).
void MakeVariableList(cVector<std::string>& out, int nScope);
