// The display lines of the report log (mode, depth, video memory, and on Direct3D what the
// DirectX diagnostics tell about every display device), the driver's DirectX level that decides
// whether Direct3D may start, and the video memory that the stage code asks for.
#include "game/engine/Display.h"
#include "game/engine/Engine_local.h"
#include "game/engine/ThreadResult.h"
#include "core/Report.h"
#include <initguid.h>
#include <dxdiag.h>
#include <mmsystem.h>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int UNKNOWN_LEVEL = 99999;

// The diagnostics provider with its root container, opened and closed in one scope.
class cDxDiag final {
public:
    ~cDxDiag()
    {
        if (m_lpRoot) m_lpRoot->Release();
        if (m_lpProvider) m_lpProvider->Release();
    }
    bool Open()
    {
        if (FAILED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                                    (void**)&m_lpProvider))) {
            m_lpProvider = nullptr;
            return false;
        }
        DXDIAG_INIT_PARAMS params = {};
        params.dwSize = sizeof(params);
        params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
        params.bAllowWHQLChecks = FALSE;
        if (FAILED(m_lpProvider->Initialize(&params))) return false;
        if (FAILED(m_lpProvider->GetRootContainer(&m_lpRoot))) {
            m_lpRoot = nullptr;
            return false;
        }
        return true;
    }
    IDxDiagContainer* Root() const { return m_lpRoot; }

private:
    IDxDiagProvider*  m_lpProvider = nullptr;
    IDxDiagContainer* m_lpRoot = nullptr;
};

// What the diagnostics tell about the system and each display device, read once per start of the
// display on a thread of its own: opening the diagnostics takes the larger part of a second, which
// the start-up spends on its other work meanwhile. The DirectX level check and the display report
// both read it.
struct DiagDevice {
    std::string strChip, strMemory, strDdi;
    int         bDirectDraw, bDirect3D, bAgp;   // -1 when the diagnostics do not say
};
struct DiagSnapshot {
    bool                    bGathered = false;  // false: the reading did not end in time
    bool                    bComFailed = false;
    bool                    bSystemInfo = false;
    std::string             strVersion;
    std::vector<DiagDevice> vDevices;
};

// The diagnostics make a Direct3D object of their own, and under Wine they were seen to wait on
// Direct3D's lock for good: the program waits for them only this long after they began.
const DWORD DIAG_LIMIT_MS = 10000;

cThreadResult<DiagSnapshot> s_Reading;    // a reading that does not end in time is left to its thread
DWORD        s_dwDiagBegun;
DWORD        s_dwDiagLimit = DIAG_LIMIT_MS;
HANDLE       s_hStallForTest;
bool         s_bDiagRead;
bool         s_bDiagKept;
bool         s_bDiagDeferred;
DiagSnapshot s_Diag;

IDxDiagContainer* Child(IDxDiagContainer* lpParent, const wchar_t* lpName)
{
    IDxDiagContainer* lpChild = nullptr;
    if (!lpParent || FAILED(lpParent->GetChildContainer(lpName, &lpChild))) return nullptr;
    return lpChild;
}

IDxDiagContainer* ChildAt(IDxDiagContainer* lpParent, DWORD i)
{
    WCHAR name[256];
    if (FAILED(lpParent->EnumChildContainerNames(i, name, 256))) return nullptr;
    return Child(lpParent, name);
}

// A string property in the ANSI code page; empty when it is missing or not a string.
std::string StringProperty(IDxDiagContainer* lpContainer, const wchar_t* lpName)
{
    std::string text;
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(lpContainer->GetProp(lpName, &v)) && v.vt == VT_BSTR && v.bstrVal) {
        int n = WideCharToMultiByte(CP_ACP, 0, v.bstrVal, -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            text.resize(n);
            WideCharToMultiByte(CP_ACP, 0, v.bstrVal, -1, &text[0], n, nullptr, nullptr);
            text.resize(n - 1);
        }
    }
    VariantClear(&v);
    return text;
}

// 1 or 0 for a boolean property, -1 when it is missing or not a boolean.
int BoolProperty(IDxDiagContainer* lpContainer, const wchar_t* lpName)
{
    VARIANT v;
    VariantInit(&v);
    int result = -1;
    if (SUCCEEDED(lpContainer->GetProp(lpName, &v)) && v.vt == VT_BOOL) result = v.boolVal ? 1 : 0;
    VariantClear(&v);
    return result;
}

void WriteTextLine(std::string& out, const std::string& text, const char* lpLabel)
{
    if (!text.empty()) out += lpLabel + text + "\n";
}

void WriteBoolLine(std::string& out, int value, const char* lpLabel)
{
    if (value >= 0) out += FormatText("%s : %s\n", lpLabel, value ? "○" : "×");
}

void ReadDiagnosticsInto(DiagSnapshot& diag)
{
    if (FAILED(CoInitialize(nullptr))) {
        diag.bComFailed = true;
        return;
    }
    {
        cDxDiag dxdiag;
        IDxDiagContainer* lpRoot = dxdiag.Open() ? dxdiag.Root() : nullptr;
        if (IDxDiagContainer* lpSystem = Child(lpRoot, L"DxDiag_SystemInfo")) {
            diag.bSystemInfo = true;
            diag.strVersion = StringProperty(lpSystem, L"szDirectXVersionLongEnglish");
            lpSystem->Release();
        }
        if (IDxDiagContainer* lpDevices = Child(lpRoot, L"DxDiag_DisplayDevices")) {
            DWORD n = 0;
            lpDevices->GetNumberOfChildContainers(&n);
            for (DWORD i = 0; i < n; ++i) {
                IDxDiagContainer* lpDevice = ChildAt(lpDevices, i);
                if (!lpDevice) continue;
                diag.vDevices.push_back({ StringProperty(lpDevice, L"szChipType"),
                                          StringProperty(lpDevice, L"szDisplayMemoryEnglish"),
                                          StringProperty(lpDevice, L"szDDIVersionEnglish"),
                                          BoolProperty(lpDevice, L"bDDAccelerationEnabled"),
                                          BoolProperty(lpDevice, L"b3DAccelerationEnabled"),
                                          BoolProperty(lpDevice, L"bAGPEnabled") });
                lpDevice->Release();
            }
            lpDevices->Release();
        }
    }
    CoUninitialize();
}

// The thread's reading; hStall, a test's, is waited for first.
void ReadDiagnostics(DiagSnapshot& diag, void* hStall)
{
    if (hStall) WaitForSingleObject(hStall, INFINITE);
    ReadDiagnosticsInto(diag);
    diag.bGathered = true;
}

// Takes the reading's result when its thread has ended within the limit; otherwise the reading is
// left to its thread and the diagnostics count as not gathered.
void FinishReading()
{
    if (!s_Reading.Started()) return;
    DWORD spent = timeGetTime() - s_dwDiagBegun;
    DWORD left = spent < s_dwDiagLimit ? s_dwDiagLimit - spent : 0;
    if (s_Reading.Finish(left, s_Diag)) return;
    s_Diag = DiagSnapshot();
    WriteReport("DirectX diagnostics : not gathered within %lu ms; the start goes on without them",
                (unsigned long)s_dwDiagLimit);
}

// The diagnostics, once their thread has read them or the time for them is up.
const DiagSnapshot& Diagnostics()
{
    DDBeginDiagnostics();
    FinishReading();
    return s_Diag;
}

// Every field of the capability record in its declared order.
struct CapsField {
    const char* lpName;
    size_t      nOffset;
    bool        bFloat;
};
#define CAPS_FIELD(name) { #name, offsetof(D3DCAPS9, name), false }
#define CAPS_FLOAT(name) { #name, offsetof(D3DCAPS9, name), true }
const CapsField CAPS_FIELDS[] = {
    CAPS_FIELD(DeviceType), CAPS_FIELD(AdapterOrdinal), CAPS_FIELD(Caps), CAPS_FIELD(Caps2), CAPS_FIELD(Caps3),
    CAPS_FIELD(PresentationIntervals), CAPS_FIELD(CursorCaps), CAPS_FIELD(DevCaps), CAPS_FIELD(PrimitiveMiscCaps),
    CAPS_FIELD(RasterCaps), CAPS_FIELD(ZCmpCaps), CAPS_FIELD(SrcBlendCaps), CAPS_FIELD(DestBlendCaps),
    CAPS_FIELD(AlphaCmpCaps), CAPS_FIELD(ShadeCaps), CAPS_FIELD(TextureCaps), CAPS_FIELD(TextureFilterCaps),
    CAPS_FIELD(CubeTextureFilterCaps), CAPS_FIELD(VolumeTextureFilterCaps), CAPS_FIELD(TextureAddressCaps),
    CAPS_FIELD(VolumeTextureAddressCaps), CAPS_FIELD(LineCaps), CAPS_FIELD(MaxTextureWidth),
    CAPS_FIELD(MaxTextureHeight), CAPS_FIELD(MaxVolumeExtent), CAPS_FIELD(MaxTextureRepeat),
    CAPS_FIELD(MaxTextureAspectRatio), CAPS_FIELD(MaxAnisotropy), CAPS_FLOAT(MaxVertexW), CAPS_FLOAT(GuardBandLeft),
    CAPS_FLOAT(GuardBandTop), CAPS_FLOAT(GuardBandRight), CAPS_FLOAT(GuardBandBottom), CAPS_FLOAT(ExtentsAdjust),
    CAPS_FIELD(StencilCaps), CAPS_FIELD(FVFCaps), CAPS_FIELD(TextureOpCaps), CAPS_FIELD(MaxTextureBlendStages),
    CAPS_FIELD(MaxSimultaneousTextures), CAPS_FIELD(VertexProcessingCaps), CAPS_FIELD(MaxActiveLights),
    CAPS_FIELD(MaxUserClipPlanes), CAPS_FIELD(MaxVertexBlendMatrices), CAPS_FIELD(MaxVertexBlendMatrixIndex),
    CAPS_FLOAT(MaxPointSize), CAPS_FIELD(MaxPrimitiveCount), CAPS_FIELD(MaxVertexIndex), CAPS_FIELD(MaxStreams),
    CAPS_FIELD(MaxStreamStride), CAPS_FIELD(VertexShaderVersion), CAPS_FIELD(MaxVertexShaderConst),
    CAPS_FIELD(PixelShaderVersion), CAPS_FLOAT(PixelShader1xMaxValue), CAPS_FIELD(DevCaps2),
    CAPS_FLOAT(MaxNpatchTessellationLevel), CAPS_FIELD(Reserved5), CAPS_FIELD(MasterAdapterOrdinal),
    CAPS_FIELD(AdapterOrdinalInGroup), CAPS_FIELD(NumberOfAdaptersInGroup), CAPS_FIELD(DeclTypes),
    CAPS_FIELD(NumSimultaneousRTs), CAPS_FIELD(StretchRectFilterCaps), CAPS_FIELD(VS20Caps.Caps),
    CAPS_FIELD(VS20Caps.DynamicFlowControlDepth), CAPS_FIELD(VS20Caps.NumTemps),
    CAPS_FIELD(VS20Caps.StaticFlowControlDepth), CAPS_FIELD(PS20Caps.Caps), CAPS_FIELD(PS20Caps.DynamicFlowControlDepth),
    CAPS_FIELD(PS20Caps.NumTemps), CAPS_FIELD(PS20Caps.StaticFlowControlDepth), CAPS_FIELD(PS20Caps.NumInstructionSlots),
    CAPS_FIELD(VertexTextureFilterCaps), CAPS_FIELD(MaxVShaderInstructionsExecuted),
    CAPS_FIELD(MaxPShaderInstructionsExecuted), CAPS_FIELD(MaxVertexShader30InstructionSlots),
    CAPS_FIELD(MaxPixelShader30InstructionSlots),
};
#undef CAPS_FIELD
#undef CAPS_FLOAT

void WriteCapsRecord(std::string& out, const D3DCAPS9& caps)
{
    const BYTE* lpBase = (const BYTE*)&caps;
    for (const CapsField& field : CAPS_FIELDS) {
        if (field.bFloat) out += FormatText("%s : %f\n", field.lpName, *(const float*)(lpBase + field.nOffset));
        else out += FormatText("%s : %08lX\n", field.lpName, (unsigned long)*(const DWORD*)(lpBase + field.nOffset));
    }
}

const struct {
    const char* lpSurface;
    const char* lpTexture;
    DWORD       dwUsage;
} FORMAT_CHECKS[] = {
    { "AU-SU", "AU-TE", D3DUSAGE_AUTOGENMIPMAP }, { "DE-SU", "DE-TE", D3DUSAGE_DEPTHSTENCIL },
    { "DM-SU", "DM-TE", D3DUSAGE_DMAP },          { "DO-SU", "DO-TE", D3DUSAGE_DONOTCLIP },
    { "DY-SU", "DY-TE", D3DUSAGE_DYNAMIC },       { "NP-SU", "NP-TE", D3DUSAGE_NPATCHES },
    { "PO-SU", "PO-TE", D3DUSAGE_POINTS },        { "RT-SU", "RT-TE", D3DUSAGE_RTPATCHES },
    { "RE-SU", "RE-TE", D3DUSAGE_RENDERTARGET },  { "SO-SU", "SO-TE", D3DUSAGE_SOFTWAREPROCESSING },
    { "WR-SU", "WR-TE", D3DUSAGE_WRITEONLY },
};

const char* FormatCheckMark(HRESULT hr)
{
    if (SUCCEEDED(hr)) return "○ ";
    if (hr == D3DERR_NOTAVAILABLE) return "× ";
    if (hr == D3DERR_INVALIDCALL) return "？ ";
    return "－ ";
}

void WriteFormatTable(std::string& out)
{
    D3DFORMAT format = lpDTCon->DisplayFormat;
    for (const auto& check : FORMAT_CHECKS) {
        HRESULT hr = g_lpD3D->CheckDeviceFormat(lpDTCon->nAdapter, lpDTCon->DeviceType, format, check.dwUsage,
                                                D3DRTYPE_SURFACE, format);
        out += FormatText("%s%s", check.lpSurface, FormatCheckMark(hr));
        hr = g_lpD3D->CheckDeviceFormat(lpDTCon->nAdapter, lpDTCon->DeviceType, format, check.dwUsage,
                                        D3DRTYPE_TEXTURE, format);
        out += FormatText("%s%s\n", check.lpTexture, FormatCheckMark(hr));
    }
}

void WriteDevice(std::string& out, const DiagDevice& device, DWORD i, int bFull)
{
    out += FormatText("---デバイス%lu\n", (unsigned long)i);
    WriteTextLine(out, device.strChip, "Destination : ");
    WriteTextLine(out, device.strMemory, "VRAM : ");
    bool bAdapter = i < g_lpD3D->GetAdapterCount();
    D3DADAPTER_IDENTIFIER9 id;
    if (bAdapter && SUCCEEDED(g_lpD3D->GetAdapterIdentifier(i, 0, &id))) {
        DWORD high = id.DriverVersion.HighPart, low = id.DriverVersion.LowPart;
        out += FormatText("Driver : %s %1d.%02d.%04d.%04d\n", id.Driver, (int)HIWORD(high), (int)LOWORD(high),
                (int)HIWORD(low), (int)LOWORD(low));
    }
    WriteTextLine(out, device.strDdi, "DDI : ");
    D3DCAPS9 caps;
    if (bAdapter && SUCCEEDED(g_lpD3D->GetDeviceCaps(i, lpDTCon->DeviceType, &caps))) {
        out += FormatText("TextureMaxSize : (%lu,%lu)\n", (unsigned long)caps.MaxTextureWidth,
                (unsigned long)caps.MaxTextureHeight);
        out += FormatText("TextureMaxBlend : (%lu,%lu)\n", (unsigned long)caps.MaxTextureBlendStages,
                (unsigned long)caps.MaxSimultaneousTextures);
        if (bFull) WriteCapsRecord(out, caps);
        if (caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) out += "D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD\n";
        if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) out += "D3DPTEXTURECAPS_POW2\n";
        if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) out += "D3DPTEXTURECAPS_SQUAREONLY\n";
        if (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) out += "D3DCAPS2_DYNAMICTEXTURES\n";
    }
    if (bFull) WriteFormatTable(out);
    WriteBoolLine(out, device.bDirectDraw, "DirectDraw");
    WriteBoolLine(out, device.bDirect3D, "Direct3D");
    WriteBoolLine(out, device.bAgp, "AGP");
}

} // namespace

int WriteDisplayReport(int bFull)
{
    std::string out = g_Display.nWindowMode == 1 ? "Mode : Window\n" : "Mode : Fullscreen\n";
    out += FormatText("Bpp : %d\n", g_Display.nBpp);
    if (g_lpDD) {
        DDSCAPS2 caps = {};
        caps.dwCaps = DDSCAPS_VIDEOMEMORY;
        DWORD dwTotal = 0, dwFree = 0;
        g_lpDD->GetAvailableVidMem(&caps, &dwTotal, &dwFree);
        out += FormatText("VRAM Total : %.3fMB\n", dwTotal / 1048576.0);
        out += FormatText("VRAM Free : %.3fMB\n", dwFree / 1048576.0);
        DWORD dwRate = 0;
        g_lpDD->GetMonitorFrequency(&dwRate);
        out += FormatText("RR : %u\n", (unsigned)dwRate);
    }
    if (lpDTCon) WriteDxDiagReport(out, bFull);
    return WriteReportBlock(out);
}

bool WaitForThreadServingMessages(HANDLE hThread, DWORD dwMilliseconds)
{
    DWORD begun = timeGetTime();
    for (;;) {
        DWORD spent = timeGetTime() - begun;
        DWORD left = spent < dwMilliseconds ? dwMilliseconds - spent : 0;
        DWORD result = MsgWaitForMultipleObjects(1, &hThread, FALSE, left, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0) return true;
        if (result != WAIT_OBJECT_0 + 1) return WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0;
        // A message another thread sends to this thread's windows is served; nothing posted is taken.
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

void DDBeginDiagnostics()
{
    s_bDiagDeferred = false;
    if (s_Reading.Started() || s_bDiagRead) return;
    s_bDiagRead = true;
    s_Diag = DiagSnapshot();
    s_dwDiagBegun = timeGetTime();
    if (s_Reading.Start(ReadDiagnostics, s_hStallForTest)) return;
    // Without a thread the diagnostics are not read: the program never waits on them unbounded.
    WriteReport("DirectX diagnostics : not gathered (no thread to read them)");
}

void DDDeferDiagnostics()
{
    if (!s_Reading.Started() && !s_bDiagRead) s_bDiagDeferred = true;
}

void DDReleaseDiagnostics()
{
    s_bDiagDeferred = false;
    FinishReading();                    // a reading still running is waited for (bounded), none is started
    if (s_bDiagKept) return;
    s_Diag = DiagSnapshot();
    s_bDiagRead = false;
}

void DDKeepDiagnostics() { s_bDiagKept = true; }

void DDStallDiagnosticsForTest(HANDLE hRelease, DWORD dwLimitMs)
{
    s_hStallForTest = hRelease;
    s_dwDiagLimit = hRelease ? dwLimitMs : DIAG_LIMIT_MS;
    if (!hRelease || s_Reading.Started()) return;
    // The next display reads them anew, stalled.
    s_bDiagKept = false;
    s_bDiagRead = false;
    s_Diag = DiagSnapshot();
}

int WriteDxDiagReport(std::string& out, int bFull)
{
    if (!lpDTCon || !g_lpD3D) return 1;
    const DiagSnapshot& diag = Diagnostics();
    // Diagnostics not read in time: what the program's own Direct3D object tells still goes in.
    if (!diag.bGathered) out += "DirectX diagnostics : not gathered\n";
    if (diag.bSystemInfo) WriteTextLine(out, diag.strVersion, "");
    if (diag.bSystemInfo || !diag.bGathered)
        out += FormatText("TextureMem : %dMB\n", (int)(g_lpDevice->GetAvailableTextureMem() / 1048576));
    if (diag.bGathered) {
        for (DWORD i = 0; i < diag.vDevices.size(); ++i) WriteDevice(out, diag.vDevices[i], i, bFull);
    } else {
        const DiagDevice unknown = { "", "", "", -1, -1, -1 };
        for (UINT i = 0; i < g_lpD3D->GetAdapterCount(); ++i) WriteDevice(out, unknown, i, bFull);
    }
    bool comFailed = diag.bComFailed;
    DDReleaseDiagnostics();
    return comFailed ? 0 : 1;
}

int ParseDirectXLevel(const std::string& ddi)
{
    int level = 0;
    size_t i = 0;
    for (; i < ddi.size() && i < 9 && ddi[i] >= '0' && ddi[i] <= '9'; ++i) level = level * 10 + (ddi[i] - '0');
    return i == 0 || level == 0 ? UNKNOWN_LEVEL : level;
}

bool DiagnosticsPending()
{
    return s_bDiagDeferred || s_Reading.Running();
}

BOOL DDConfirmDirectXLevel()
{
    int nLevel = GetDirectXVersion();
    if (nLevel >= 9) return TRUE;
    WriteReportAndEC("ビデオカードのドライバがDirectX9をサポートしていません！ %d", nLevel);
    return FALSE;
}

int GetDirectXVersion()
{
    const DiagSnapshot& diag = Diagnostics();
    if (!diag.bGathered) return UNKNOWN_LEVEL;          // not read in time: Direct3D may try
    if (diag.bComFailed) return 0;
    if (diag.vDevices.empty()) return UNKNOWN_LEVEL;
    std::string ddi = diag.vDevices[0].strDdi;
    if (ddi.size() > 100) ddi.resize(100);
    return ParseDirectXLevel(ddi);
}

void DDGetVideoMemory(DWORD* lpFreeMB, DWORD* lpTotalMB)
{
    *lpFreeMB = *lpTotalMB = 0;
    if (!g_lpDD || IsDirect3D()) return;
    DDSCAPS2 caps = {};
    caps.dwCaps = DDSCAPS_VIDEOMEMORY;
    DWORD dwTotal = 0, dwFree = 0;
    if (FAILED(g_lpDD->GetAvailableVidMem(&caps, &dwTotal, &dwFree))) return;
    *lpFreeMB = dwFree / 1048576;
    *lpTotalMB = dwTotal / 1048576;
}
