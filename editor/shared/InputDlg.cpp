// The value, string and message windows.
#include "editor/shared/InputDlg.h"
#include "editor/shared/DialogIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/controls/EditVal.h"
#include "core/Cursor.h"
#include <new>

namespace {

// The value or string input: one bound edit, OK and cancel.
class cInputDlg final : public cDlg {
public:
    // Runs the value and string inputs modally and keeps one modeless message window. An input
    // function builds a cInputDlg, RunInput binds the caller's variable to its edit, DoModal
    // blocks, and OK stores the edit before the object is deleted. Binding has to come before
    // DoModal, because OnInitDialog sets up the bound controls. The message window instead stays
    // in its own slot after ShowMessageWindow returns.
    cInputDlg(WORD wTemplate, cWindow* lpOwner, cCtrl* lpOwnerCtrl, int nMode, const char* lpTitle)
        : cDlg(wTemplate, lpOwner, 1, &g_WindowList, lpOwnerCtrl, nMode), m_strTitle(lpTitle ? lpTitle : "")
    {
    }
    cInputDlg(WORD wTemplate, cWindow* lpOwner, cScreenPos pos, const char* lpTitle)
        : cDlg(wTemplate, lpOwner, 1, &g_WindowList, pos), m_strTitle(lpTitle ? lpTitle : "")
    {
    }
    void BindValue(int* lpValue, int nMin, int nMax)
    {
        Bind(m_vValue, IDC_INPUT_EDIT, lpValue, nMin, nMax, IDC_INPUT_SPIN, 1);
    }
    void BindText(std::string* lpText, int nLimit, int bDoubleByte)
    {
        Bind(m_vText, IDC_INPUT_EDIT, lpText, nLimit, bDoubleByte);
    }

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        InitBound(wParam, lParam);
        SetWindowTextA(m_hWnd, m_strTitle.c_str());
        FinishInit();
        SendDlgItemMessageA(m_hWnd, IDC_INPUT_EDIT, EM_SETSEL, 0, 100);      // typing replaces it
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        CommandToCtrls(wParam, lParam);
        switch (LOWORD(wParam)) {
        case IDC_DLG_OK:
        case IDOK:              // Enter
            // Stores the edit through the pointer that was bound, so it must come before End; the
            // cancel branch leaves it out.
            CtrlsToData();
            End(1);
            return;
        case IDC_DLG_CANCEL:
        case IDCANCEL:          // Escape
            End(0);
            return;
        }
        // Reached only by commands that leave the dialog open, since both ending branches return
        // first.
        RedrawList();
    }

private:
    std::string                 m_strTitle;
    cVector<cgEditVal<int32_t>> m_vValue;
    cVector<cgEdit>             m_vText;
};

// The message window: one centred line of text, no buttons.
class cMessageDlg final : public cDlg {
public:
    cMessageDlg(cWindow* lpOwner, cWindow* lpCentreOn, int bCentre, const char* lpText, const char* lpCaption)
        : cDlg(IDD_MESSAGE, lpOwner, 1, &g_WindowList, lpCentreOn, bCentre), m_strText(lpText ? lpText : ""),
          m_strCaption(lpCaption ? lpCaption : "")
    {
        // The control is the same for every message, so it is bound here and not by the caller as
        // in cInputDlg.
        Bind(m_vText, IDC_MESSAGE_TEXT);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        InitBound(wParam, lParam);
        SetWindowTextA(m_hWnd, m_strCaption.c_str());
        SetDlgItemTextA(m_hWnd, IDC_MESSAGE_TEXT, m_strText.c_str());
        FinishInit();
    }
    void SetText(const char* lpText)
    {
        m_strText = lpText ? lpText : "";
        // Before the window exists only the copy is updated; OnInitDialog then shows it.
        if (m_hWnd) SetDlgItemTextA(m_hWnd, IDC_MESSAGE_TEXT, m_strText.c_str());
    }

private:
    std::string       m_strText, m_strCaption;
    cVector<cgStatic> m_vText;
};

cInputDlg*   s_lpInputDlg = nullptr;
cMessageDlg* s_lpMessageDlg = nullptr;

// Takes ownership of lpDialog, which the caller has already allocated, so a null here means that
// allocation failed. The slot is emptied before that test, so a leftover dialog goes away in
// either case.
template<class Bind>
int RunInput(cInputDlg* lpDialog, Bind bind)
{
    SafeDelete(s_lpInputDlg);
    if (!lpDialog) {
        OutOfMemory();
        return 0;
    }
    s_lpInputDlg = lpDialog;
    bind(*lpDialog);
    // Only an end code of 1, given by OK or Enter, counts as success; any other result, such as 0
    // from cancel, is returned as 0.
    int result = (int)s_lpInputDlg->DoModal(0) == 1 ? 1 : 0;
    SafeDelete(s_lpInputDlg);
    return result;
}

} // namespace

int InputValue(cWindow* lpOwner, int* lpValue, int nMin, int nMax, const char* lpTitle, cCtrl* lpOwnerCtrl, int nMode)
{
    // The lambda may capture by reference because RunInput calls it before this function returns.
    // The caller's lpValue must stay valid until the dialog has ended.
    return RunInput(new (std::nothrow) cInputDlg(IDD_INPUT_VALUE, lpOwner, lpOwnerCtrl, nMode, lpTitle),
                    [&](cInputDlg& d) { d.BindValue(lpValue, nMin, nMax); });
}

int InputValueAt(cWindow* lpOwner, int* lpValue, int nMin, int nMax, const char* lpTitle, int x, int y)
{
    return RunInput(new (std::nothrow) cInputDlg(IDD_INPUT_VALUE, lpOwner, cScreenPos{ x, y }, lpTitle),
                    [&](cInputDlg& d) { d.BindValue(lpValue, nMin, nMax); });
}

int InputString(cWindow* lpOwner, std::string* lpText, int nLimit, int bDoubleByte, const char* lpTitle,
                cCtrl* lpOwnerCtrl, int nMode)
{
    return RunInput(new (std::nothrow) cInputDlg(IDD_INPUT_STRING, lpOwner, lpOwnerCtrl, nMode, lpTitle),
                    [&](cInputDlg& d) { d.BindText(lpText, nLimit, bDoubleByte); });
}

int InputStringAt(cWindow* lpOwner, std::string* lpText, int nLimit, int bDoubleByte, const char* lpTitle, int x,
                  int y)
{
    return RunInput(new (std::nothrow) cInputDlg(IDD_INPUT_STRING, lpOwner, cScreenPos{ x, y }, lpTitle),
                    [&](cInputDlg& d) { d.BindText(lpText, nLimit, bDoubleByte); });
}

void ShowMessageWindow(cWindow* lpOwner, const char* lpText, const char* lpCaption, cWindow* lpCentreOn, int bCentre,
                       int bWaitCursor)
{
    SafeDelete(s_lpMessageDlg);
    s_lpMessageDlg = new (std::nothrow) cMessageDlg(lpOwner, lpCentreOn, bCentre, lpText, lpCaption);
    if (bWaitCursor) SetWaitCursor();
    if (!s_lpMessageDlg) {
        OutOfMemory();
        return;
    }
    s_lpMessageDlg->Create(DLG_DISABLE_OTHERS, SW_SHOW);
    s_lpMessageDlg->SetText(lpText);
}

// Can be called with no window open: the delete then has nothing to do, but the arrow cursor is
// still set.
void CloseMessageWindow()
{
    SafeDelete(s_lpMessageDlg);
    SetArrowCursor();
}

HWND MessageWindowHandle() { return s_lpMessageDlg ? s_lpMessageDlg->GetHandle() : nullptr; }

void RegisterInputWindows()
{
    EditorWindowOps message;
    message.Open = [](const WindowOpenRequest& r) {
        // The owner is passed a second time as the window to centre on, and the hourglass is
        // always requested.
        ShowMessageWindow(r.lpOwner, r.lpText, r.lpCaption, r.lpOwner, 1, 1);
        return MessageWindowHandle() ? 1 : 0;
    };
    message.Close = CloseMessageWindow;
    message.Handle = MessageWindowHandle;
    SetEditorWindow(EW_MESSAGE, message);

    // Only Open is set, because the call blocks until the dialog has ended. EditorWindowHandle
    // therefore gives null for this window, and the idle loop passes over it.
    EditorWindowOps value;
    value.Open = [](const WindowOpenRequest& r) {
        return InputValueAt(r.lpOwner, r.lpValue, r.nMin, r.nMax, r.lpCaption, r.x, r.y);
    };
    SetEditorWindow(EW_VALUE_INPUT, value);
}
