// cCtrlCombo: a drop-down combo box bound to a field that holds one choice (an 8, 16 or 32-bit
// signed integer). The choices come from a fixed ChoiceList or from a vector of strings built at
// run time (for example the names of a database list). The field stores the value of the
// selected position: the position plus a minimum, or, with a conversion table, the table's entry
// at that position.
//
// A field whose value has no position selects nothing; the field then keeps its value when the
// dialog stores its controls, instead of taking the value of "no position".
#pragma once
#include "core/ui/Dlg.h"
#include "model/ChoiceList.h"
#include <string>

template<class T>
class cCtrlCombo final : public cCtrl {
public:
    struct Param {
        WORD                      wId;
        T*                        lpValue;
        const ChoiceList*         lpChoices;    // fixed choices, or none
        cVector<std::string>*     lpList;       // run-time choices, or none
        int                       nMin;         // value of position 0 without a table
        cVector<T>*               lpTable;      // value of each position, or none
    };
    cCtrlCombo()                        { m_nKind = CTRL_COMBO; }

    void Attach(cDlg* lpOwner, const Param& p)
    {
        cCtrl::Attach(lpOwner, p.wId);
        m_lpValue = p.lpValue;
        m_nMin = p.nMin;
        m_lpTable = p.lpTable;
        if (p.lpChoices) SetChoiceArray(p.lpChoices);
        else if (p.lpList) SetChoiceList(p.lpList);
    }
    void DataToCtrl() override          { if (m_lpValue) SetCurData(*m_lpValue); }
    void CtrlToData() override
    {
        int pos = GetCurPos();
        if (m_lpValue && pos >= 0) *m_lpValue = PosToData(pos);
    }

    void SetChoiceArray(const ChoiceList* lpChoices)
    {
        m_lpChoices = lpChoices;
        m_lpList = nullptr;
        Refill();
    }
    void SetChoiceList(cVector<std::string>* lpList)
    {
        m_lpList = lpList;
        m_lpChoices = nullptr;
        Refill();
    }
    // Fills the items again from the choices held, keeping the selected value and then the
    // selection inside the choices; the field is not written.
    void Refill()
    {
        if (!m_lpChoices && !m_lpList) return;
        T current = GetCurData();
        SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
        if (m_lpChoices)
            for (const std::string& text : m_lpChoices->Texts()) SendMessageA(m_hWnd, CB_ADDSTRING, 0, (LPARAM)text.c_str());
        else
            for (const std::string& text : *m_lpList) SendMessageA(m_hWnd, CB_ADDSTRING, 0, (LPARAM)text.c_str());
        SetCurData(current);
        Adjust();
    }
    // The value of position 0 changes; a field below it is raised to it.
    void SetMin(int nMin)
    {
        if (m_lpTable) {
            ErrorBoxECF("SetMin Err 変換テーブルポインタには未対応です");
            return;
        }
        m_nMin = nMin;
        // The field's value is compared as a number: a byte field's 200 is not below -1.
        if (m_lpValue && (int)*m_lpValue < nMin) *m_lpValue = (T)nMin;
        Refill();
    }
    // A value without a position clears the selection. Windows does so for a position outside
    // the items; Wine keeps the old selection, so such a position is sent as -1.
    void SetCurData(T value)
    {
        int pos = DataToPos(value);
        if (pos < 0 || pos >= (int)SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)) pos = -1;
        SendMessageA(m_hWnd, CB_SETCURSEL, (WPARAM)pos, 0);
    }
    T    GetCurData() const             { return PosToData(GetCurPos()); }
    int  GetCurPos() const              { return m_hWnd ? (int)SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0) : -1; }

    int DataToPos(T value) const
    {
        if (!m_lpTable) return (int)value - m_nMin;
        for (int i = 0; i < m_lpTable->Count(); ++i)
            if ((*m_lpTable)[(size_t)i] == value) return i;
        return -1;
    }
    T PosToData(int pos) const
    {
        if (!m_lpTable || pos == -1) return (T)(pos + m_nMin);
        if ((unsigned)pos >= (unsigned)m_lpTable->Count()) {
            ErrorBoxECF("コンボボックスのPosToDataに失敗！");
            return (T)-1;
        }
        return (*m_lpTable)[(size_t)pos];
    }
    // Keeps the selected value within the choices.
    void Adjust()
    {
        if (m_lpTable) {
            ErrorBoxECF("Adjust Err 変換テーブルポインタには未対応です");
            return;
        }
        int count = m_lpChoices ? m_lpChoices->Count() : m_lpList ? m_lpList->Count() : 0;
        T lowest = (T)m_nMin, highest = (T)(m_nMin + count - 1);
        T current = GetCurData();
        if (current < lowest) SetCurData(lowest);
        else if (current > highest) SetCurData(highest);
    }

private:
    T*                    m_lpValue = nullptr;
    const ChoiceList*     m_lpChoices = nullptr;
    cVector<std::string>* m_lpList = nullptr;
    int                   m_nMin = 0;
    cVector<T>*           m_lpTable = nullptr;
};

template<class T>
struct cgCombo {
    cCtrlCombo<T>                 m_Ctrl;
    typename cCtrlCombo<T>::Param m_Param = {};
    // Control id, bound field, fixed choices and the value of position 0.
    void SetParam(WORD wId, T* lpValue, const ChoiceList* lpChoices, int nMin)
    {
        m_Param = { wId, lpValue, lpChoices, nullptr, nMin, nullptr };
    }
    // Control id, bound field, run-time choices and the value of position 0.
    void SetParam(WORD wId, T* lpValue, cVector<std::string>* lpList, int nMin)
    {
        m_Param = { wId, lpValue, nullptr, lpList, nMin, nullptr };
    }
    // Fixed choices whose positions stand for the values of a table.
    void SetParam(WORD wId, T* lpValue, const ChoiceList* lpChoices, cVector<T>* lpTable)
    {
        m_Param = { wId, lpValue, lpChoices, nullptr, 0, lpTable };
    }
    void SetParamTable(WORD wId, T* lpValue, const ChoiceList* lpChoices, cVector<T>* lpTable)
    {
        SetParam(wId, lpValue, lpChoices, lpTable);
    }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param); }
    WORD Id() const                     { return m_Param.wId; }
};
