// cCtrlSlider: a trackbar bound to a 32-bit value, with an optional read-only number edit beside it
// (the buddy) that shows the position while the thumb moves. Moving the thumb sends no
// WM_COMMAND, so a dialog's dependent controls do not follow it; the value is written by
// CtrlToData alone.
#pragma once
#include "editor/controls/EditVal.h"
#include <commctrl.h>
#include <cstdint>

class cCtrlSlider final : public cCtrl {
public:
    struct Param {
        WORD     wId;
        int32_t* lpValue;
        int32_t  nMin, nMax;
        int32_t  nPage, nLine;
        WORD     wBuddyId;                  // 0: none
    };
    cCtrlSlider()                       { m_nKind = CTRL_SLIDER; }

    void Attach(cDlg* lpOwner, const Param& p)
    {
        cCtrl::Attach(lpOwner, p.wId);
        m_lpValue = p.lpValue;
        if (m_hWnd) {
            // The range travels as two 16-bit words, as the trackbar takes it.
            SendMessageA(m_hWnd, TBM_SETRANGE, TRUE, MAKELPARAM((WORD)p.nMin, (WORD)p.nMax));
            SendMessageA(m_hWnd, TBM_SETPAGESIZE, 0, p.nPage);
            SendMessageA(m_hWnd, TBM_SETLINESIZE, 0, p.nLine);
        }
        if (p.wBuddyId) m_cBuddy.Attach(lpOwner, { p.wBuddyId, p.lpValue, p.nMin, p.nMax, 0, 1 });
        SetPos(m_lpValue ? *m_lpValue : 0);
    }

    void Enable(int bEnable) override
    {
        EnableItem(bEnable);
        m_cBuddy.Enable(bEnable);
    }
    void DataToCtrl() override          { if (m_lpValue) SetPos(*m_lpValue); }
    void CtrlToData() override          { if (m_lpValue && m_hWnd) *m_lpValue = GetPos(); }
    // The buddy follows the thumb; the value stays as it was.
    int OnScroll(WPARAM, LPARAM lParam) override
    {
        if (!m_hWnd || (HWND)lParam != m_hWnd) return 0;
        ShowBuddy(GetPos());
        return 1;
    }

    void SetPos(int32_t nPos)
    {
        if (m_hWnd) SendMessageA(m_hWnd, TBM_SETPOS, TRUE, nPos);
        ShowBuddy(nPos);
    }
    int32_t GetPos() const              { return m_hWnd ? (int32_t)SendMessageA(m_hWnd, TBM_GETPOS, 0, 0) : 0; }

private:
    void ShowBuddy(int32_t nPos)
    {
        if (m_cBuddy.GetHandle()) m_cBuddy.SetValue(nPos);
    }

    int32_t*              m_lpValue = nullptr;
    cCtrlEditVal<int32_t> m_cBuddy;
};

struct cgSlider {
    cCtrlSlider        m_Ctrl;
    cCtrlSlider::Param m_Param = {};
    // Control id, bound value, range, page and line sizes, and the buddy edit (0: none).
    void SetParam(WORD wId, int32_t* lpValue, int32_t nMin, int32_t nMax, int32_t nPage, int32_t nLine, WORD wBuddyId)
    {
        m_Param = { wId, lpValue, nMin, nMax, nPage, nLine, wBuddyId };
    }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param); }
    WORD Id() const                     { return m_Param.wId; }
};
