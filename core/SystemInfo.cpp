// The system report: operating system, processor with its measured clock, memory and disk.
#include "core/Report.h"
#include <process.h>
#include <cpuid.h>
#include <x86intrin.h>
#include <cstdio>
#include <cstring>

namespace {

// A row matches when the platform and both version numbers agree, with -1 agreeing with anything.
// The search takes the first match, so a more general row belongs below the special ones.
struct OsRow {
    DWORD       dwPlatform;
    int         nMajor;          // -1: any
    int         nMinor;          // -1: any
    const char* lpszName;
    bool        bMajorOut;       // out major is the system's (else 1)
};

const OsRow s_OsRows[] = {
    { 0, -1, -1, "Windows 3.1",                            false },
    { 1, -1,  0, "Windows 95",                             false },
    { 1, -1, 10, "Windows 98",                             false },
    { 1, -1, 90, "Windows Me",                             false },
    { 2,  3, -1, "Windows NT 3.51",                        true  },
    { 2,  4, -1, "Windows NT 4.0",                         true  },
    { 2,  5,  0, "Windows 2000",                           true  },
    { 2,  5,  1, "Windows XP",                             true  },
    { 2,  5,  2, "Windows XP Professional x64 Edition ?",  true  },
    { 2,  6,  0, "Windows Vista",                          true  },
    { 2,  6,  1, "Windows 7",                              true  },
};

} // namespace

// A buffer must hold 256 bytes; each of the three outputs may be null. A version without a row,
// such as 6.2 on platform 2, gets an empty name but keeps its numbers.
BOOL GetOsName(char* buffer, int* lpMajor, int* lpMinor)
{
    OSVERSIONINFOA vi = {};
    vi.dwOSVersionInfoSize = sizeof(vi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    BOOL ok = GetVersionExA(&vi);
#pragma GCC diagnostic pop

    int major = 5, minor = 1;
    const char* name = "";
    if (vi.dwPlatformId == 0) {
        name = "Windows 3.1"; major = 1; minor = 0;
    } else if (vi.dwPlatformId == 1 || vi.dwPlatformId == 2) {
        bool nt = vi.dwPlatformId == 2;
        // Platform 1 reports major 1 whatever the system says, so Windows 98 gives 1.10 and ranks
        // below every platform 2 version in IsOsVersionAtLeast.
        major = nt ? (int)vi.dwMajorVersion : 1;
        minor = (int)vi.dwMinorVersion;
        for (const OsRow& row : s_OsRows) {
            if (row.dwPlatform != vi.dwPlatformId) continue;
            if (row.nMajor >= 0 && row.nMajor != (int)vi.dwMajorVersion) continue;
            if (row.nMinor >= 0 && row.nMinor != (int)vi.dwMinorVersion) continue;
            name = row.lpszName;
            break;
        }
    }
    if (lpMajor) *lpMajor = major;
    if (lpMinor) *lpMinor = minor;
    if (buffer)
        snprintf(buffer, 256, "%s %s PID %d Build %d", name, vi.szCSDVersion,
                 (int)vi.dwPlatformId, (int)vi.dwBuildNumber);
    return ok;
}

BOOL IsOsVersionAtLeast(int major, int minor)
{
    int sysMajor, sysMinor;
    GetOsName(nullptr, &sysMajor, &sysMinor);
    // The minor number counts only when the majors are equal: 5.1 is met by 6.0, though 0 is less
    // than 1.
    return major < sysMajor || (major == sysMajor && sysMinor >= minor);
}

void GetMemoryStatus(MEMORYSTATUS* status)
{
    status->dwLength = sizeof(MEMORYSTATUS);
    GlobalMemoryStatus(status);
}

SIZE_T GetFreePhysicalMemory()
{
    MEMORYSTATUS ms;
    GetMemoryStatus(&ms);
    return ms.dwAvailPhys;
}

// Keeps the calling thread busy for about a second and returns time stamp counter ticks per
// second, or 0.0 when no time could be measured.
double MeasureCpuClock()
{
    LARGE_INTEGER t0, t1, t2, f;
    QueryPerformanceCounter(&t0);
    QueryPerformanceCounter(&t1);
    unsigned long long c0 = __rdtsc();
    DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps to 0 during the wait.
    while (GetTickCount() - start < 1000) {}
    QueryPerformanceCounter(&t2);
    unsigned long long c1 = __rdtsc();
    QueryPerformanceFrequency(&f);
    // t1 - t0 is the cost of one counter query and is taken off the measured span. With a
    // frequency of 10,000,000 and elapsed 10,000,000, the divisor below is 1 second, so
    // 3,000,000,000 ticks give 3e9 hertz.
    double elapsed = (double)((t2.QuadPart - t1.QuadPart) - (t1.QuadPart - t0.QuadPart));
    if (elapsed <= 0 || f.QuadPart == 0) return 0.0;
    return (double)(c1 - c0) / (elapsed / (double)f.QuadPart);
}

void GetCpuInfo(CpuInfo* info)
{
    // The zeros also end the strings: the vendor fills 12 bytes and the brand 48 of their 256, and
    // neither copy adds a terminator.
    memset(info, 0, sizeof(*info));
    unsigned a, b, c, d;
    unsigned highest = __get_cpuid_max(0, nullptr);
    if (highest != 0) {
        __cpuid(0, a, b, c, d);
        // CPUID leaf 0 spreads the vendor text over EBX, EDX, ECX in that order, so the registers
        // are not copied alphabetically.
        memcpy(info->szVendor + 0, &b, 4);
        memcpy(info->szVendor + 4, &d, 4);
        memcpy(info->szVendor + 8, &c, 4);
        __cpuid(1, a, b, c, d);
        info->bMMX  = (d >> 23) & 1;
        info->bSSE  = (d >> 25) & 1;
        info->bSSE2 = (d >> 26) & 1;
        // Extended leaves have their own upper limit, and each group is read only if the processor
        // reports it; otherwise the flags stay 0 and the brand stays empty.
        unsigned highestExt = __get_cpuid_max(0x80000000, nullptr);
        if (highestExt >= 0x80000001) {
            __cpuid(0x80000001, a, b, c, d);
            info->b3DNow    = (d >> 31) & 1;
            info->b3DNowExt = (d >> 30) & 1;
        }
        if (highestExt >= 0x80000004) {
            for (unsigned leaf = 0; leaf < 3; ++leaf) {
                unsigned regs[4];
                __cpuid(0x80000002 + leaf, regs[0], regs[1], regs[2], regs[3]);
                memcpy(info->szBrand + leaf * 16, regs, 16);
            }
        }
    }
    info->dClock = MeasureCpuClock();
}

// Gives 0 on failure as well as for a full disk. A null drive means the disk of the current
// directory.
DWORD GetDiskFreeBytes(const char* drive)
{
    typedef BOOL (WINAPI *GetDiskFreeSpaceExFn)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel) return 0;
    GetDiskFreeSpaceExFn fn = (GetDiskFreeSpaceExFn)(void*)GetProcAddress(kernel, "GetDiskFreeSpaceExA");
    if (!fn) return 0;
    ULARGE_INTEGER avail, total, free;
    if (!fn(drive, &avail, &total, &free)) return 0;
    // Larger amounts are capped at 2147483647, so the result also fits a signed 32-bit integer; 3
    // GB free is reported as 2147483647.
    if (avail.QuadPart >= 2147483648ULL) return 2147483647;
    return (DWORD)avail.QuadPart;
}

namespace {

// The lines of the system report, gathered before they are written.
struct SystemReport {
    char        szOs[256];
    CpuInfo     cpu;
    MEMORYSTATUS memory;
    DWORD       dwDiskFree;
};

std::string FormatSystemReport(const SystemReport& r)
{
    const double MB = 1048576.0;
    return FormatText("OS : %s\n", r.szOs) +
           FormatText("CPU : %s %s %d\n", r.cpu.szVendor, r.cpu.szBrand, (int)(r.cpu.dClock * 1e-6)) +
           FormatText("Mem Total : %.3fMB\n", r.memory.dwTotalPhys / MB) +
           FormatText("Mem Free : %3.fMB\n", r.memory.dwAvailPhys / MB) +
           FormatText("Vir Total : %.3fMB\n", r.memory.dwTotalVirtual / MB) +
           FormatText("Vir Free : %3.fMB\n", r.memory.dwAvailVirtual / MB) +
           FormatText("HD Free : %3.fMB\n", r.dwDiskFree / MB);
}

// Fills all but the cpu member, which takes a second to measure; callers must fill that before
// formatting.
void GatherSystemReport(SystemReport& r)
{
    GetOsName(r.szOs, nullptr, nullptr);
    GetMemoryStatus(&r.memory);
    r.dwDiskFree = GetDiskFreeBytes(nullptr);
}

// Shared with the measuring thread without a lock: BeginSystemReport fills the other members
// before the thread starts, and after that only MeasureThread touches it.
SystemReport s_Pending;
HANDLE       s_hMeasuring;

unsigned __stdcall MeasureThread(void*)
{
    GetCpuInfo(&s_Pending.cpu);
    WriteReportPrelude(FormatSystemReport(s_Pending));
    return 0;
}

// Waits until the measurement has written the report and the lines held back meanwhile.
void FinishSystemReport()
{
    // The handle is null when the measurement ran on the calling thread or was already waited for,
    // so there is nothing left to wait for.
    if (!s_hMeasuring) return;
    WaitForSingleObject(s_hMeasuring, INFINITE);
    CloseHandle(s_hMeasuring);
    s_hMeasuring = nullptr;
}

} // namespace

// Blocks the caller for the whole clock measurement; BeginSystemReport is the variant that does
// not.
BOOL WriteSystemReport()
{
    SystemReport r;
    GatherSystemReport(r);
    GetCpuInfo(&r.cpu);
    return WriteReportBlock(FormatSystemReport(r));
}

BOOL BeginSystemReport()
{
    if (!GetReportPath()[0]) return 0;
    GatherSystemReport(s_Pending);
    // Holding back must begin before the thread starts, or the thread could write its prelude
    // first.
    SetReportPrelude(FinishSystemReport);
    s_hMeasuring = (HANDLE)_beginthreadex(nullptr, 0, MeasureThread, nullptr, 0, nullptr);
    // Without a thread the measurement runs here and start-up waits for it, but the prelude is
    // still written and the held lines are released.
    if (!s_hMeasuring) MeasureThread(nullptr);
    return 1;
}
