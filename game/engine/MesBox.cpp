// Message boxes over a full-screen display: the display is switched into a state in which GDI
// windows show (with the mouse cursor) for the time of the box or dialog.
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "core/Report.h"

int DDMesBoxMode(int bOn)
{
    if (g_Display.nWindowMode != 0) return 1;
    if (IsDirect3D() && g_lpDevice) {
        if (bOn) {
            DDEndScene();
            if (FAILED(g_lpDevice->SetDialogBoxMode(TRUE))) return 0;
            ShowCursor(TRUE);
            return 1;
        }
        while (ShowCursor(FALSE) >= 0) {}
        return SUCCEEDED(g_lpDevice->SetDialogBoxMode(FALSE)) ? 1 : 0;
    }
    if (IsDirectDraw() && g_lpDD) {
        if (bOn) {
            if (FAILED(g_lpDD->FlipToGDISurface())) return 0;
            ShowCursor(TRUE);
            return 1;
        }
        while (ShowCursor(FALSE) >= 0) {}
    }
    return 1;
}

int DDMesBox(const char* lpText, const char* lpCaption, UINT uType)
{
    if (!DDMesBoxMode(1)) {
        WriteECF("DDMesBox 失敗! %s, %s", lpText ? lpText : "", lpCaption ? lpCaption : "");
        return 0;
    }
    int nAnswer = MessageBoxA(g_Display.hWnd, lpText, lpCaption, uType);
    DDMesBoxMode(0);
    return nAnswer;
}
