// The bitmap converter "ビットマップ変換ツール": rewrites 256-colour bitmaps so that their pixels
// use the colour numbers of the editor's palettes. Every pixel gets the nearest colour of the
// second palette within the numbers 16 to 207; the input's transparent colour may become 0 and
// a line colour may be replaced by a chosen number. The written colour table is the second
// palette with the line colours (10 to 15) and the numbers 208 to 239 of the first.
#pragma once
#include "core/ui/Dlg.h"
#include "editor/controls/EditVal.h"
#include "editor/controls/List.h"
#include <string>

struct ConvertSettings {
    int bClear, nClearIndex;            // the input's transparent colour number becomes 0
    int bReplace, nReplaceFrom, nReplaceTo;
};

// 1 when the output was written; 0 after a failure whose message was shown. The input is read
// whole before the output is opened, so a file may be converted onto itself. lpReplaced, when
// given, receives the number of pixels whose nearest colour lay outside the numbers kept (16 to
// 207) and that took another number instead.
int ConvertBitmap(const std::string& output, const std::string& input, const ConvertSettings& settings,
                  const BYTE* lpSecondPalette, const RGBQUAD* lpFirstPalette, int* lpReplaced = nullptr);

class cBitmapConvertDlg final : public cDlg {
public:
    explicit cBitmapConvertDlg(cWindow* lpOwner);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Appends paths (made relative where they can be) without repeats.
    void AddFiles(const cVector<std::string>& paths);
    // Converts every listed file; the box "変換完了" follows whatever the results.
    void ConvertAll();
    const cVector<std::string>& Files() const { return m_vFiles; }

private:
    void UpdateEnables();
    void OnDropFiles(HDROP hDrop);

    cVector<std::string>        m_vFiles;
    cgList<std::string>         m_cgFiles;
    cVector<cgEditVal<int32_t>> m_vValue;
    cVector<cgEdit>             m_vFolder;
    cVector<cgCheck<int32_t>>   m_vCheck;
    int                         m_bBusy = 0;
};

// Registers the dialog as the editor's bitmap converter.
void RegisterBitmapConverter();
