// System.ini reading, the Boot.dat record and the display decisions of the start-up.
#include "game/app/SystemIni.h"
#include "model/ProjectPaths.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns key=value text and a table of setting entries into a resolved display configuration, with
// the messages shown when that fails. The entry table ties the steps together: an entry's position
// is the index of its value in cSystemIni, and its key is the name matched in the file. Defaults
// have to be set before the file is read, since reading overwrites just the settings it finds.
// DecideDisplay then replaces automatic values in the same cSystemIni with concrete ones.
const int MAX_LINES = 10000;

// Stores one "key=value" pair: the first entry of that name gives the setting.
void StoreSetting(cSystemIni& ini, const cVector<cEdSysIniEntry>& entries, const std::string& key,
                  const std::string& value)
{
    // Unknown keys are ignored, and when the file repeats a key the later value wins. Text that is
    // no number becomes 0 through atoi, while a stage path of unsuitable length leaves the earlier
    // one in place.
    for (int i = 0; i < entries.Count(); ++i) {
        if (entries[i].m_strKey != key) continue;
        if (i < INI_FREE_STAGE) ini.nValues[i] = atoi(value.c_str());
        else if (i == INI_FREE_STAGE && value.size() >= 2 && value.size() <= (size_t)INI_MAX_PATH)
            ini.strFreeStage = value;
        return;
    }
}

} // namespace

void SetSystemIniDefaults(cSystemIni& ini, const cVector<cEdSysIniEntry>& entries)
{
    // A table shorter than the settings gives 0 for the missing numbers and an empty stage path.
    for (int i = 0; i < INI_FREE_STAGE; ++i) ini.nValues[i] = i < entries.Count() ? entries[i].m_nValue : 0;
    ini.strFreeStage = entries.Count() > INI_FREE_STAGE ? entries[INI_FREE_STAGE].m_strValue : std::string();
}

// Returns true when reading stops at an Exit line, a zero byte or the line limit. Plain end of
// file returns false, yet the settings stored up to then stay in ini, so false does not mean that
// nothing was read.
bool ReadSystemIni(const char* path, cSystemIni& ini, const cVector<cEdSysIniEntry>& entries)
{
    FILE* fp = fopen(path, "rb");
    if (!fp) return false;
    std::string key, value;
    bool inValue = false, keyTooLong = false, valueTooLong = false;
    int lines = 0;
    bool result = false;
    auto endValue = [&]() {
        if (!keyTooLong && !valueTooLong) StoreSetting(ini, entries, key, value);
        key.clear();
        value.clear();
        keyTooLong = valueTooLong = false;
        inValue = false;
    };
    for (;;) {
        int c = fgetc(fp);
        if (c == EOF) {
            if (inValue) endValue();
            break;
        }
        if (!inValue) {
            if (c == 0) {
                result = true;
                break;
            }
            if (c == '\n') {
                // Exit counts once its line feed arrives; as the last text of a file without one,
                // it goes unnoticed.
                bool exitLine = !keyTooLong && key == "Exit";
                key.clear();
                keyTooLong = false;
                if (exitLine || ++lines >= MAX_LINES) {
                    result = true;
                    break;
                }
                continue;
            }
            if (c == '=') {
                inValue = true;
                continue;
            }
            if (c == '\r' || c == ' ' || c == '\t') continue;
            // An overlong key or value drops the whole pair instead of storing a cut-off one.
            if (key.size() < (size_t)INI_MAX_FIELD) key += (char)c;
            else keyTooLong = true;
            continue;
        }
        // A value ends at a blank, a comment slash or the end of the line; what follows on the line
        // is read as the next key, which counts only if it holds "=".
        if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == 0) {
            // For "Bpp=16 /x", the blank stores 16, then "/x" collects as a key and is discarded
            // at the line feed.
            endValue();
            if (c == 0) {
                result = true;
                break;
            }
            if (c == '\n' && ++lines >= MAX_LINES) {
                result = true;
                break;
            }
            continue;
        }
        if (c == '\r') continue;        // a CR LF file must not leave a CR at the end of a path
        if (value.size() < (size_t)INI_MAX_FIELD) value += (char)c;
        else valueTooLong = true;
    }
    fclose(fp);
    return result;
}

// Strips blanks and quotes from both ends, keeping blanks inside the path. On false, path is
// unchanged.
bool TakeCommandLineStage(const char* commandLine, std::string& path)
{
    if (!commandLine) return false;
    std::string text = commandLine;
    size_t first = text.find_first_not_of(" \t\"");
    if (first == std::string::npos) return false;
    size_t last = text.find_last_not_of(" \t\"");
    text = text.substr(first, last - first + 1);
    if (text.size() > (size_t)INI_MAX_PATH) return false;
    path = text;
    return true;
}

void cBootData::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nDirect3D);
    RegisterInt(&m_bNoDialog);
}

void cBootData::SetDefault()
{
    m_nDirect3D = 1;
    m_bNoDialog = 0;
}

DisplayModeError DecideDisplay(cSystemIni& ini, int projectDepth, int desktopBpp, int processors, bool oldOs,
                               int showCmd, DisplayChoice& choice)
{
    choice.bDirect3D = ini.Direct3D() != 0;
    choice.bWindowed = ini.WindowMode() != 0;
    bool d3d = choice.bDirect3D, window = choice.bWindowed;

    // A VSync of 2 or more means automatic: Direct3D takes 1 in full screen, and in a window only
    // with several processors; full-screen DirectDraw takes it only on an old OS. Windowed
    // DirectDraw forces 0 even over an explicit 1.
    if (!d3d && window) ini.VSync() = 0;
    else if (ini.VSync() >= 2) ini.VSync() = d3d ? (window ? processors > 1 : 1) : (oldOs ? 1 : 0);
    choice.bVSync = ini.VSync() != 0;

    if (ini.Bpp() == 0) ini.Bpp() = window ? desktopBpp : (d3d || projectDepth == 1) ? 32 : 8;
    int bpp = ini.Bpp();
    choice.nBpp = bpp;

    // 8 bits pass only for full-screen DirectDraw with project depth 0.
    bool ok = bpp == 16 || bpp == 32 || (!d3d && !window && bpp == 8 && projectDepth == 0);
    if (ok && window && bpp != desktopBpp) ok = false;
    // A window asking for 16 on a 32-bit desktop gets the depth error; one asking for 8 gets the
    // general error.
    if (!ok) return window && (bpp == 16 || bpp == 32) ? DISPLAY_MODE_WINDOW_DEPTH : DISPLAY_MODE_INVALID;

    if (bpp == 8) ini.VideoStretch() = 0;
    choice.nShowCmd = (!d3d && !window) ? SW_SHOWMAXIMIZED : showCmd;
    return DISPLAY_MODE_OK;
}

const char* DisplayModeMessage(DisplayModeError error)
{
    if (error == DISPLAY_MODE_WINDOW_DEPTH)
        return "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
    return "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";
}

std::string DisplayStartFailureMessage(const cVector<cEdSysIniEntry>& entries, bool bWindowed, int nBpp,
                                       bool bDirect3DTried)
{
    auto setting = [&](int index, const char* value) { return "「" + entries.At(index).m_strKey + "=" + value + "」"; };
    std::string text = "画面の初期化に失敗しました！";
    if (!bWindowed) {
        text += "\nウインドウで起動するには、System.iniで" + setting(INI_WINDOW_MODE, "1") + "にして下さい。";
        // A failed 32 suggests 16 and the reverse; any other depth suggests both.
        std::string depths = nBpp == 32 ? setting(INI_BPP, "16")
                           : nBpp == 16 ? setting(INI_BPP, "32")
                                        : setting(INI_BPP, "16") + "か" + setting(INI_BPP, "32");
        text += "\n別の色数で起動するには、System.iniで" + depths + "にして下さい。";
    } else {
        text += "\n全画面で起動するには、System.iniで" + setting(INI_WINDOW_MODE, "0") + "にして下さい。";
    }
    // Direct3D that does not start falls back to DirectDraw by itself: the other renderer helps
    // only where DirectDraw alone was tried.
    if (!bDirect3DTried)
        text += "\nDirect3Dで起動するには、System.iniで" + setting(INI_DIRECT3D, "1") + "にして下さい。";
    return text;
}
