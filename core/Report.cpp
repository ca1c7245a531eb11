// Logs, message boxes and the fault exits. Each log write opens, appends and closes its file,
// so every thread can report; only the start-up's held lines take a lock.
#include "core/Report.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

const size_t FORMAT_BUFFER_SIZE  = 5120;
const size_t MESSAGE_BUFFER_SIZE = 1024;

HWND                  s_hMainWnd;
MainWindowFaultAction s_FaultAction = FAULT_POST_CLOSE;
char                  s_szReportPath[MAX_PATH];

int                   s_nECSwitch;
char                  s_szECPath[MAX_PATH];
bool                  s_bECWritten;          // the first write of a run empties the file

const FullScreenBoxRoute* s_lpBoxRoute;
volatile LONG             s_nOpenBoxes;

// Formats into a fixed buffer; a longer text is cut at the buffer's end.
void FormatV(char* buffer, size_t size, const char* fmt, va_list args)
{
    int n = vsnprintf(buffer, size, fmt, args);
    if (n < 0) buffer[0] = '\0';
}

// While the start-up's report is still being measured its lines come first: the report log's
// other lines are held back meanwhile, in order, and written after it.
void (* volatile s_lpPrelude)();        // waits until the prelude has been written
std::mutex  s_HeldMutex;
bool        s_bHolding;
std::string s_strHeld;

BOOL AppendText(const char* path, const std::string& text)
{
    FILE* fp = fopen(path, "rt+");
    if (!fp) return 0;
    fseek(fp, 0, SEEK_END);
    fputs(text.c_str(), fp);
    fclose(fp);
    return 1;
}

BOOL AppendBlock(const char* path, const std::string& text)
{
    if (!path[0]) return 0;
    {
        std::lock_guard<std::mutex> lock(s_HeldMutex);
        if (s_bHolding) {
            s_strHeld += text;
            return 1;
        }
    }
    return AppendText(path, text);
}

BOOL AppendLine(const char* path, const char* text) { return AppendBlock(path, std::string(text) + "\n"); }

// Tests run the programs unattended: with VORNELDA_BOX_ANSWER set ("yes", "no" or "cancel") a
// box is written to the report log and answered instead of shown. A box without キャンセル takes
// "cancel" as "no". A list ("yes,no") answers the boxes in turn from the time it is set, the last
// answer every box after.
bool AnswerBoxForTest(const char* text, const char* caption, UINT type, int* lpResult)
{
    static std::string s_strAnswers;
    static size_t s_nNext = 0;
    const char* answers = getenv("VORNELDA_BOX_ANSWER");
    if (s_strAnswers != (answers ? answers : "")) {
        s_strAnswers = answers ? answers : "";
        s_nNext = 0;
    }
    if (s_strAnswers.empty()) return false;
    std::string answer = s_strAnswers.substr(s_nNext);
    size_t comma = answer.find(',');
    if (comma != std::string::npos) {
        answer.resize(comma);
        s_nNext += comma + 1;
    }
    bool cancel = answer == "cancel", yes = !cancel && answer != "no";
    WriteReport("MessageBox [%s] %s", caption ? caption : "", text ? text : "");
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:       *lpResult = yes ? IDYES : IDNO; break;
    case MB_YESNOCANCEL: *lpResult = cancel ? IDCANCEL : yes ? IDYES : IDNO; break;
    default:             *lpResult = IDOK; break;
    }
    return true;
}

} // namespace

void SetReportPrelude(void (*lpWait)())
{
    std::lock_guard<std::mutex> lock(s_HeldMutex);
    s_bHolding = true;
    s_lpPrelude = lpWait;
}

void WriteReportPrelude(const std::string& text)
{
    std::lock_guard<std::mutex> lock(s_HeldMutex);
    if (s_szReportPath[0]) AppendText(s_szReportPath, text + s_strHeld);
    s_strHeld.clear();
    s_bHolding = false;
}

void FlushReportPrelude()
{
    void (*lpWait)() = (void (*)())InterlockedExchangePointer((PVOID volatile*)&s_lpPrelude, nullptr);
    if (lpWait) lpWait();
}

BOOL WriteReportBlock(const std::string& text) { return AppendBlock(s_szReportPath, text); }

void SetMainWindow(HWND hWnd, MainWindowFaultAction action)
{
    s_hMainWnd = hWnd;
    s_FaultAction = action;
}

HWND GetMainWindow() { return s_hMainWnd; }

void CloseMainWindowOnFault()
{
    if (!s_hMainWnd) return;
    // DestroyWindow only works on the window's own thread; elsewhere the close is posted.
    if (s_FaultAction == FAULT_DESTROY &&
        GetWindowThreadProcessId(s_hMainWnd, nullptr) == GetCurrentThreadId())
        DestroyWindow(s_hMainWnd);
    else
        PostMessageA(s_hMainWnd, WM_CLOSE, 0, 0);
}

void FormatString(std::string& str, const char* fmt, ...)
{
    char buffer[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, fmt);
    FormatV(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    str = buffer;
}

std::string FormatText(const char* fmt, ...)
{
    char buffer[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, fmt);
    FormatV(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return buffer;
}

BOOL CreateReport(const char* path)
{
    if (!path || strlen(path) >= sizeof(s_szReportPath)) return 0;
    FILE* fp = fopen(path, "wt");
    if (!fp) return 0;
    fclose(fp);
    strcpy(s_szReportPath, path);
    return 1;
}

const char* GetReportPath() { return s_szReportPath; }

BOOL WriteReport(const char* fmt, ...)
{
    char buffer[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, fmt);
    FormatV(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return AppendLine(s_szReportPath, buffer);
}

BOOL WriteReportAndEC(const char* fmt, ...)
{
    char buffer[MESSAGE_BUFFER_SIZE];
    va_list args;
    va_start(args, fmt);
    FormatV(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    if (!AppendLine(s_szReportPath, buffer)) return 0;
    WriteEC(buffer);
    return 1;
}

void SetECLog(int nSwitch, const char* file)
{
    s_nECSwitch = nSwitch;
    s_bECWritten = false;
    snprintf(s_szECPath, sizeof(s_szECPath), "%s", file ? file : "");
}

BOOL IsECLogOn() { return s_nECSwitch != 0; }

BOOL WriteEC(const char* text)
{
    if (!s_nECSwitch) return 0;
    FILE* fp = fopen(s_szECPath, s_bECWritten ? "rt+" : "wt");
    if (!fp) return 0;
    s_bECWritten = true;
    fseek(fp, 0, SEEK_END);
    fputs(text, fp);
    fputs("\n", fp);
    fclose(fp);
    return 1;
}

BOOL WriteECF(const char* fmt, ...)
{
    if (!s_nECSwitch) return 0;
    char buffer[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, fmt);
    FormatV(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return WriteEC(buffer);
}

void SetFullScreenBoxRoute(const FullScreenBoxRoute* route) { s_lpBoxRoute = route; }

int MessageBoxOwned(HWND owner, const char* text, const char* caption, UINT type)
{
    int result;
    if (AnswerBoxForTest(text, caption, type, &result)) return result;
    InterlockedIncrement(&s_nOpenBoxes);
    if (s_lpBoxRoute && s_lpBoxRoute->lpIsFullScreen()) result = s_lpBoxRoute->lpShowBox(text, caption, type);
    else result = MessageBoxA(owner, text, caption, type);
    InterlockedDecrement(&s_nOpenBoxes);
    return result;
}

int CountOpenMessageBoxes() { return (int)s_nOpenBoxes; }

int ShowMessageBox(const char* text, const char* caption, UINT type)
{
    return MessageBoxOwned(GetActiveWindow(), text, caption, type);
}

int ErrorBox(const char* text)
{
    return ShowMessageBox(text, "エラー", MB_OK);
}

int ErrorBoxF(const char* fmt, ...)
{
    char buffer[MESSAGE_BUFFER_SIZE];
    va_list args;
    va_start(args, fmt);
    FormatV(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return ErrorBox(buffer);
}

int ErrorBoxOwnedF(HWND owner, const char* fmt, ...)
{
    char buffer[MESSAGE_BUFFER_SIZE];
    va_list args;
    va_start(args, fmt);
    FormatV(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return MessageBoxOwned(owner, buffer, "エラー", MB_OK);
}

int ErrorBoxECF(const char* fmt, ...)
{
    if (!s_nECSwitch) return 0;
    char buffer[MESSAGE_BUFFER_SIZE];
    va_list args;
    va_start(args, fmt);
    FormatV(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return ErrorBox(buffer);
}

namespace {

// The line to the report log and the debug log, then in a box; 0 when the report log cannot be
// opened (then nothing is shown).
int ReportInBox(const char* caption, UINT type, const char* fmt, va_list args)
{
    char buffer[MESSAGE_BUFFER_SIZE];
    FormatV(buffer, sizeof(buffer), fmt, args);
    if (!AppendLine(s_szReportPath, buffer)) return 0;
    WriteEC(buffer);
    return ShowMessageBox(buffer, caption, type);
}

} // namespace

int ReportError(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int result = ReportInBox("エラー", MB_OK, fmt, args);
    va_end(args);
    return result;
}

int ReportNotice(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int result = ReportInBox("お知らせ", MB_OK | MB_ICONINFORMATION, fmt, args);
    va_end(args);
    return result;
}

void OutOfMemory()
{
    WriteReport("メモリが不足しています！");
    ErrorBox("メモリが不足しています！");
    if (s_hMainWnd) PostMessageA(s_hMainWnd, WM_CLOSE, 0, 0);
}

void ResourceShortage()
{
    ErrorBoxECF("システムリソース不足です！");
    MessageBeep(MB_OK);
    if (s_hMainWnd) PostMessageA(s_hMainWnd, WM_CLOSE, 0, 0);
}

BOOL ConfirmExit(HWND owner)
{
    int result;
    if (!AnswerBoxForTest("終了しますか？\n", "終了確認", MB_YESNO, &result))
        result = MessageBoxA(owner, "終了しますか？\n", "終了確認", MB_YESNO);
    return result == IDYES;
}

void ReportBadIndex(char kind, int index, size_t size, size_t elementSize)
{
    char buffer[MESSAGE_BUFFER_SIZE];
    snprintf(buffer, sizeof(buffer), "err %c[%d] ( %d , %d )", kind, index, (int)size, (int)elementSize);
    WriteEC(buffer);
    WriteReport("%s", buffer);
    CloseMainWindowOnFault();
}
