// A modeless property sheet of two dialog pages of the test's own resources (a name on the
// first, a flag on the second), each page editing a copy of the settings that it writes back
// when the sheet applies.
#pragma once
#include "core/ui/Dlg.h"
#include "core/ui/PropSheet.h"
#include "tests/core/ui/UiTest.h"
#include <string>

struct Settings {
    std::string name;
    int32_t     flag = 0;
};

// A page edits a copy of the settings and writes it back when the sheet applies.
class cTestPage final : public cDlg {
public:
    cTestPage(WORD wTemplate, cWindow* lpOwner, Settings* lpTarget) : cDlg(wTemplate, lpOwner, 2, &g_WindowList),
        m_lpTarget(lpTarget), m_cCopy(*lpTarget)
    {
        if (wTemplate == IDD_PAGE_A) Bind(m_vName, IDC_PAGE_NAME, &m_cCopy.name, 20, 0);
        else Bind(m_vFlag, IDC_PAGE_FLAG, &m_cCopy.flag);
    }
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
        if (msg != WM_NOTIFY) return result;
        switch (((NMHDR*)lParam)->code) {
        case PSN_SETACTIVE:
            ++m_nActivations;
            return 0;
        case PSN_APPLY:
            CtrlsToData();
            if (m_vName.Count()) m_lpTarget->name = m_cCopy.name;
            if (m_vFlag.Count()) m_lpTarget->flag = m_cCopy.flag;
            ++m_nApplies;
            return PSNRET_NOERROR;
        }
        return 0;
    }

    int m_nActivations = 0, m_nApplies = 0;

private:
    Settings*                 m_lpTarget;
    Settings                  m_cCopy;
    cVector<cgEdit>           m_vName;
    cVector<cgCheck<int32_t>> m_vFlag;
};

class cTestSheet final : public cPropSheet {
public:
    explicit cTestSheet(Settings* lpSettings)
        : cPropSheet(nullptr, &g_WindowList), m_cPageA(IDD_PAGE_A, nullptr, lpSettings),
          m_cPageB(IDD_PAGE_B, nullptr, lpSettings)
    {
        AddPage(&m_cPageA);
        AddPage(&m_cPageB);
        if (Create()) SetPage(0);
    }
    ~cTestSheet() override              { Destroy(); }

    cTestPage m_cPageA, m_cPageB;
};
