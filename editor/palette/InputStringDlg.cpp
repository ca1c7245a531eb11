// The string input dialog.
#include "editor/palette/InputStringDlg.h"
#include <new>

namespace {

// Edits one string in a modal dialog and gives it back only when the dialog is accepted.
// InputString passes the target's text to the dialog, which works on its own copy, m_strText;
// accepting moves the control's text into that copy and ends with 1, and cancelling ends with 0.
// InputString then copies m_strText to the target before it deletes the dialog. The title must not
// be null, since a std::string is built from it.
class cInputStringDlg final : public cDlg {
public:
    cInputStringDlg(cWindow* lpOwner, cWindowList* lpWindows, const std::string& text, int nLimit, int bDoubleByte,
                    const char* lpTitle, cCtrl* lpOwnerCtrl, int nMode)
        : cDlg(IDD_INPUT_STRING, lpOwner, 1, lpWindows, lpOwnerCtrl, nMode), m_strText(text), m_strTitle(lpTitle)
    {
        Bind(m_vEdit, IDC_INPUT_STRING, &m_strText, nLimit, bDoubleByte);
    }

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        InitBound(wParam, lParam);
        SetWindowTextA(m_hWnd, m_strTitle.c_str());
        FinishInit();
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        CommandToCtrls(wParam, lParam);
        switch (LOWORD(wParam)) {
        // The dialog manager sends IDOK for Enter and IDCANCEL for Esc; 1000 and 1001 are the
        // dialog's own buttons.
        case IDOK:
        case 1000:
            // Has to run before End, because InputString reads m_strText once DoModal returns.
            CtrlsToData();
            End(1);
            return;
        case IDCANCEL:
        case 1001:
            End(0);
            return;
        }
        FinishCommand(wParam);
    }

    std::string m_strText;

private:
    std::string     m_strTitle;
    cVector<cgEdit> m_vEdit;
};

} // namespace

int InputString(cWindow* lpOwner, cWindowList* lpWindows, std::string& target, int nLimit, int bDoubleByte,
                const char* lpTitle, cCtrl* lpOwnerCtrl, int nMode)
{
    cInputStringDlg* lpDlg = new (std::nothrow)
        cInputStringDlg(lpOwner, lpWindows, target, nLimit, bDoubleByte, lpTitle, lpOwnerCtrl, nMode);
    if (!lpDlg) {
        OutOfMemory();
        return 0;
    }
    int result = (int)lpDlg->DoModal(0);
    if (result) target = lpDlg->m_strText;
    SafeDelete(lpDlg);
    return result;
}
