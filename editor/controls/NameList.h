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

// The choices of a combo box over a database list (T has m_strName): one per record start..n-1,
// "%s %s" with the record's number plus base written with at least nWidth digits and its name;
// with a first text, the entry of record start is that text alone.
template<class T>
void MakeDbNameList(cVector<std::string>& out, const cVector<T>& list, const char* lpFirst, int nStart, int nWidth,
                    int nBase)
{
    int n = list.Count();
    out.resize(n > nStart ? (size_t)(n - nStart) : 0);
    for (int i = nStart; i < n; ++i) {
        std::string& entry = out[(size_t)(i - nStart)];
        if (lpFirst && i == nStart) {
            entry = lpFirst;
            continue;
        }
        std::string number;
        NumToStrPad(number, (int64_t)i + nBase, nWidth);
        FormatString(entry, "%s %s", number.c_str(), list[(size_t)i].m_strName.c_str());
    }
}
