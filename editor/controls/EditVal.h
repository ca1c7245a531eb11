// cCtrlEditVal: an edit bound to one numeric field of a record copy (char, unsigned char, short,
// unsigned short, int, unsigned int, float or double), with an optional up-down control beside
// it. What can be typed is filtered (digits, a leading minus sign, a point); while the user
// types, the text is read again and a value above the maximum snaps to it under the caret, while
// a value below the minimum stays as typed until the edit is left or stored (so that every value
// in range can be typed digit by digit: 45 in 30..120 passes through 4), as do a lone "-", a
// negative zero and an unfinished decimal. A cleared edit stays empty until it loses the focus and
// then shows its minimum (or 0). Full-width digits from the input method arrive as ordinary ones.
// The field is written by CtrlToData, always within the range.
//
// Integers are read in 64 bits and limited to the field's type, so an over-long number shows the
// type's limit instead of wrapping.
#pragma once
#include "core/SjisText.h"
#include "core/ui/Dlg.h"
#include "editor/controls/NumberText.h"
#include <imm.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// The up-down control beside a value edit: it only notifies (UDN_DELTAPOS); the edit steps the
// value.
template<class T>
class cCtrlSpin final : public cCtrl {
public:
    struct Param { WORD wId; HWND hBuddy; T* lpValue; T step; T min; T max; int bSigned; };
    cCtrlSpin()                         { m_nKind = CTRL_SPIN; }
    void Attach(cDlg* lpOwner, const Param& p)
    {
        cCtrl::Attach(lpOwner, p.wId);
        m_lpValue = p.lpValue;
        m_hBuddy = p.hBuddy;
        m_Step = p.step;
        SetRange(p.min, p.max);
    }
    void SetRange(T min, T max)
    {
        m_Min = min;
        m_Max = max;
        m_bSigned = min < 0;
        if (m_hWnd) SendMessageA(m_hWnd, UDM_SETRANGE32, (WPARAM)(int32_t)(int64_t)min, (LPARAM)(int32_t)(int64_t)max);
    }
    T GetStep() const                   { return m_Step; }

private:
    T*   m_lpValue = nullptr;
    HWND m_hBuddy = nullptr;
    T    m_Step{}, m_Min{}, m_Max{};
    int  m_bSigned = 0;
};

template<class T>
class cCtrlEditVal final : public cCtrlEditBase {
public:
    struct Param { WORD wId; T* lpValue; T min; T max; WORD wSpinId; T step; };
    cCtrlEditVal()                      { m_nKind = CTRL_EDITVAL; }
    cCtrlEditVal(const cCtrlEditVal&) = default;
    cCtrlEditVal& operator=(const cCtrlEditVal&) = default;
    ~cCtrlEditVal() override            { Unsubclass(PROPERTY); }

    void Attach(cDlg* lpOwner, const Param& p)
    {
        m_nSubType = 1;
        cCtrl::Attach(lpOwner, p.wId);
        RemoveStyle(ES_NUMBER);
        m_lpValue = p.lpValue;
        m_Min = p.min;
        m_Max = p.max;
        m_Step = p.step;
        m_nDecimals = GetDecimals((double)p.step);
        if (p.wSpinId) {
            m_cSpin.Attach(lpOwner, { p.wSpinId, m_hWnd, p.lpValue, p.step, p.min, p.max, p.min < 0 });
            if (HWND hSpin = m_cSpin.GetHandle())
                SetWindowLongA(hSpin, GWL_STYLE, GetWindowLongA(hSpin, GWL_STYLE) & ~UDS_SETBUDDYINT);
        }
        m_nTypeCode = GetTypeCode<T>();
        m_bFloat = m_nTypeCode == TYPE_FLOAT || m_nTypeCode == TYPE_DOUBLE;
        Subclass(PROPERTY, WndProc);
        SetValue(m_lpValue ? *m_lpValue : T{});
    }

    void Enable(int bEnable) override
    {
        EnableItem(bEnable);
        m_cSpin.EnableItem(bEnable);
    }
    void DataToCtrl() override          { if (m_lpValue) SetValue(*m_lpValue); }
    void CtrlToData() override          { if (m_lpValue && m_hWnd) *m_lpValue = Limit(GetValue()); }

    void OnChange() override
    {
        GetValue();
        if (m_bBusy) return;
        m_bBusy = 1;
        DWORD selStart = 0, selEnd = 0;
        SendMessageA(m_hWnd, EM_GETSEL, (WPARAM)&selStart, (LPARAM)&selEnd);
        T value = GetValue();
        if (!m_bEmpty) ShowValue(value, 0);
        SendMessageA(m_hWnd, EM_SETSEL, selStart, selEnd);
        m_bBusy = 0;
    }

    void OnKillFocus() override
    {
        if (m_bBusy) return;
        m_bBusy = 1;
        // Once left, the edit shows what it stores: a lone "-" or a negative zero becomes 0.
        T value = GetValue();
        m_strPending.clear();
        SetValue(m_bEmpty ? EmptyValue() : value);
        m_bBusy = 0;
    }

    int OnNotify(WPARAM wParam, LPARAM lParam) override
    {
        const NMUPDOWN* lpNotify = (const NMUPDOWN*)lParam;
        if (!lpNotify || !m_cSpin.GetHandle() || lpNotify->hdr.hwndFrom != m_cSpin.GetHandle() ||
            lpNotify->hdr.code != (UINT)UDN_DELTAPOS)
            return 0;
        double next = (double)GetValue() + (double)m_cSpin.GetStep() * lpNotify->iDelta;
        m_bEmpty = 0;
        m_strPending.clear();
        SetValue(Limit(next));
        return 1;
    }

    void SetValue(T value)
    {
        m_bEmpty = 0;
        ShowValue(value, 1);
    }

    // Reads and filters the item's text; the value is limited to the type, not yet to the
    // control's minimum and maximum.
    T GetValue()
    {
        std::string text;
        GetText(text);
        std::string filtered;
        for (size_t i = 0; i < text.size(); ++i) {
            if (IsDbcsPair(text.c_str() + i)) {
                ++i;
                continue;
            }
            char c = text[i];
            if ((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0)) filtered += c;
        }
        m_strPending.clear();
        if (filtered.empty()) {
            m_bEmpty = 1;
            return EmptyValue();
        }
        m_bEmpty = 0;
        if (m_bFloat) {
            char rounded[64];
            snprintf(rounded, sizeof(rounded), "%.*lf", m_nDecimals, strtod(filtered.c_str(), nullptr));
            m_strPending = filtered;
            return (T)strtod(rounded, nullptr);
        }
        long long n = strtoll(filtered.c_str(), nullptr, 10);
        if (filtered == "-") m_strPending = "-";
        else if (filtered[0] == '-' && strtoll(filtered.c_str() + 1, nullptr, 10) == n) m_strPending = "-0";
        int64_t highest = GetTypeMax(m_nTypeCode), lowest = GetTypeMin(m_nTypeCode);
        if (n > highest) {
            m_strPending.clear();
            return (T)highest;
        }
        if (n < lowest) {
            m_strPending.clear();
            return (T)lowest;
        }
        return (T)n;
    }

    // Writes the value, limited to the maximum, and when forced to the minimum too (an unforced
    // show is typing); nothing while the edit is empty.
    void ShowValue(T value, int bForced)
    {
        bool clamped = false;
        if (value < m_Min && bForced) value = m_Min, clamped = true;
        if (value > m_Max) value = m_Max, clamped = true;
        if (m_bEmpty) return;
        char text[64];
        if (m_bFloat) {
            if (bForced || clamped) snprintf(text, sizeof(text), "%.*lf", m_nDecimals, (double)value);
            else if (!m_strPending.empty()) snprintf(text, sizeof(text), "%s", m_strPending.c_str());
            else return;
        } else if (!m_strPending.empty()) {
            snprintf(text, sizeof(text), "%s", m_strPending.c_str());
        } else {
            snprintf(text, sizeof(text), "%lld", (long long)value);
        }
        std::string shown;
        GetText(shown);
        if (shown != text) SetText(text);
    }

    void SetRange(T min, T max)
    {
        m_Min = min;
        m_Max = max;
        if (m_cSpin.GetHandle()) m_cSpin.SetRange(min, max);
    }
    // Brings the value shown inside the range: at once, or as typing does while the edit has the
    // focus (after a change of another control, which must not undo what is being typed here).
    void ShowWithinRange()
    {
        if (m_hWnd && GetFocus() == m_hWnd) OnChange();
        else SetValue(GetValue());
    }
    T GetMin() const                    { return m_Min; }
    T GetMax() const                    { return m_Max; }

    int IsEmpty() const                 { return m_bEmpty; }
    cCtrlSpin<T>& Spin()                { return m_cSpin; }

private:
    static constexpr const char* PROPERTY = "CTRL_EDITVAL_CLASS";

    T EmptyValue() const                { return m_Min > 0 ? m_Min : T{}; }
    T Limit(double value) const
    {
        if (value < (double)m_Min) return m_Min;
        if (value > (double)m_Max) return m_Max;
        return (T)value;
    }

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        cCtrlEditVal* self = (cCtrlEditVal*)GetPropA(hWnd, PROPERTY);
        WNDPROC saved = self ? self->m_lpSavedProc : DefWindowProcA;
        switch (msg) {
        case WM_DESTROY:
            if (self) {
                SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)saved);
                RemovePropA(hWnd, PROPERTY);
                self->m_lpSavedProc = nullptr;
            }
            break;
        case WM_CHAR:
            if (!((wParam >= 1 && wParam <= 39) || wParam == '-' || wParam == '.' || (wParam >= '0' && wParam <= '9')))
                return 0;
            break;
        case WM_IME_COMPOSITION:
            if (lParam & GCS_RESULTSTR) {
                if (HIMC hImc = ImmGetContext(hWnd)) {
                    char result[1025] = {};
                    LONG bytes = ImmGetCompositionStringA(hImc, GCS_RESULTSTR, result, sizeof(result) - 1);
                    ImmReleaseContext(hWnd, hImc);
                    if (bytes > 0) {
                        for (char c : FullWidthToAscii(std::string(result, (size_t)bytes)))
                            SendMessageA(hWnd, WM_CHAR, (WPARAM)(unsigned char)c, 0);
                    }
                }
                return 0;
            }
            break;
        }
        return CallWindowProcA(saved, hWnd, msg, wParam, lParam);
    }

    T*           m_lpValue = nullptr;
    cCtrlSpin<T> m_cSpin;
    T            m_Min{}, m_Max{}, m_Step{};
    int          m_nTypeCode = -1;
    int          m_bFloat = 0;
    int          m_nDecimals = 0;
    int          m_bEmpty = 0;
    std::string  m_strPending;
};

// A new range for a value edit and its up-down; a value outside is shown inside it.
template<class T>
void SetShownRange(cCtrlEditVal<T>& edit, T min, T max)
{
    edit.SetRange(min, max);
    edit.ShowWithinRange();
}

template<class T>
struct cgEditVal {
    cCtrlEditVal<T>                    m_Ctrl;
    typename cCtrlEditVal<T>::Param    m_Param = {};
    // Control id, bound field, minimum, maximum, up-down id (0: none) and the up-down's step.
    void SetParam(WORD wId, T* lpValue, T min, T max, WORD wSpinId = 0, T step = 1)
    {
        m_Param = { wId, lpValue, min, max, wSpinId, step };
    }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param); }
    WORD Id() const                     { return m_Param.wId; }
};
