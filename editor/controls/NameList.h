// Numbered choice lists: the texts of a combo box that offers the entries of a name table
// (variable names, palette entries) by number, as "001 name". Entry 0 of a table is never
// offered, so list position p stands for entry p + 1 (the combo's minimum is 1).
#pragma once
#include "core/Report.h"
#include "core/Vector.h"
#include "editor/controls/NumberText.h"
#include <string>

// T is any record with a name m_strName (cEdValInfo, cEdBlock, cEdChara, cEdItem).
template<class T>
void MakeNumberedList(cVector<std::string>& out, cVector<T>& table)
{
    int n = table.Count();
    out.resize(n > 1 ? (size_t)(n - 1) : 0);
    for (int i = 1; i < n; ++i) {
        std::string number;
        NumToStrPad(number, i, 3);
        FormatString(out[(size_t)i - 1], "%s %s", number.c_str(), table.At(i).m_strName.c_str());
    }
}
