// System.ini text (Shift-JIS, CRLF lines). Comment lines carry no "=", so the game skips them.
#include "tools/samplegen/SystemIni.h"

// Builds the whole settings text in memory from a fixed table of lines and returns it; writing it
// to disk is left to the caller.
std::string MakeSystemIni()
{
    static const char* const lines[] = {
        "// ヴォルネルダの冒険  画面と起動の設定",
        "//",
        "// Direct3D         描画  0:DirectDraw  1:Direct3D  2:起動時に選ぶ",
        "// WindowMode       0:フルスクリーン  1:ウインドウ",
        "// Bpp              色数  8 / 16 / 32  0:自動",
        "// VSync            垂直同期  0:なし  1:あり  2:自動",
        "// D3D_FontCache    Direct3D の文字キャッシュ  0:なし  1:あり",
        "// DD_FontCache     DirectDraw の文字キャッシュ  0:なし  1:あり",
        "// DD_VideoStretch  DirectDraw の拡大描画  0:なし  1:あり",
        "// ShowFps          FPS 表示  0:なし  1:枠つき  2:文字のみ",
        "// FreeStage        直接遊ぶステージファイル（空なら通常の起動）",
        "",
        "Direct3D=1",
        "WindowMode=1",
        "Bpp=0",
        "VSync=2",
        "D3D_FontCache=0",
        "DD_FontCache=1",
        "DD_VideoStretch=0",
        "ShowFps=0",
        "FreeStage=",
        "Exit",
    };
    std::string text;
    for (const char* line : lines) {
        text += line;
        // The last line gets its CRLF too. Since the carriage return is already here, the text has
        // to be written in binary mode: Windows text mode would turn each ending into CR CR LF.
        text += "\r\n";
    }
    return text;
}
