// The display lines of the report log (mode, depth, video memory, and on Direct3D what the
// DirectX diagnostics tell about every display device), the driver's DirectX level that decides
// whether Direct3D may start, and the video memory that the stage code asks for.
#include "game/engine/Display.h"
#include "game/engine/Engine_local.h"
#include "core/Report.h"
#include <initguid.h>
#include <dxdiag.h>
#include <cstddef>
#include <cstdio>
#include <string>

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

// The diagnostics of one start of the display: the DirectX level check before Direct3D starts
// and the display report read the same provider, because opening one takes the larger part of a
// second. It lives until the report has been written or the display is closed.
cDxDiag* s_lpDiag;
bool     s_bDiagCom;

// The provider's root; null when it could not be opened (comFailed: COM would not start).
IDxDiagContainer* SharedDiagRoot(bool& comFailed)
{
    comFailed = false;
    if (!s_lpDiag) {
        if (FAILED(CoInitialize(nullptr))) {
            comFailed = true;
            return nullptr;
        }
        s_bDiagCom = true;
        s_lpDiag = new cDxDiag;
        if (!s_lpDiag->Open()) {
            DDReleaseDiagnostics();
            return nullptr;
        }
    }
    return s_lpDiag->Root();
}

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

void WriteStringLine(FILE* fp, IDxDiagContainer* lpContainer, const wchar_t* lpName, const char* lpFormat)
{
    std::string text = StringProperty(lpContainer, lpName);
    if (!text.empty()) fprintf(fp, lpFormat, text.c_str());
}

void WriteBoolLine(FILE* fp, IDxDiagContainer* lpContainer, const wchar_t* lpName, const char* lpLabel)
{
    int value = BoolProperty(lpContainer, lpName);
    if (value >= 0) fprintf(fp, "%s : %s\n", lpLabel, value ? "○" : "×");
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

void WriteCapsRecord(FILE* fp, const D3DCAPS9& caps)
{
    const BYTE* lpBase = (const BYTE*)&caps;
    for (const CapsField& field : CAPS_FIELDS) {
        if (field.bFloat) fprintf(fp, "%s : %f\n", field.lpName, *(const float*)(lpBase + field.nOffset));
        else fprintf(fp, "%s : %08lX\n", field.lpName, (unsigned long)*(const DWORD*)(lpBase + field.nOffset));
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

void WriteFormatTable(FILE* fp)
{
    D3DFORMAT format = lpDTCon->DisplayFormat;
    for (const auto& check : FORMAT_CHECKS) {
        HRESULT hr = g_lpD3D->CheckDeviceFormat(lpDTCon->nAdapter, lpDTCon->DeviceType, format, check.dwUsage,
                                                D3DRTYPE_SURFACE, format);
        fprintf(fp, "%s%s", check.lpSurface, FormatCheckMark(hr));
        hr = g_lpD3D->CheckDeviceFormat(lpDTCon->nAdapter, lpDTCon->DeviceType, format, check.dwUsage,
                                        D3DRTYPE_TEXTURE, format);
        fprintf(fp, "%s%s\n", check.lpTexture, FormatCheckMark(hr));
    }
}

void WriteDevice(FILE* fp, IDxDiagContainer* lpDevice, DWORD i, int bFull)
{
    fprintf(fp, "---デバイス%lu\n", (unsigned long)i);
    WriteStringLine(fp, lpDevice, L"szChipType", "Destination : %s\n");
    WriteStringLine(fp, lpDevice, L"szDisplayMemoryEnglish", "VRAM : %s\n");
    bool bAdapter = i < g_lpD3D->GetAdapterCount();
    D3DADAPTER_IDENTIFIER9 id;
    if (bAdapter && SUCCEEDED(g_lpD3D->GetAdapterIdentifier(i, 0, &id))) {
        DWORD high = id.DriverVersion.HighPart, low = id.DriverVersion.LowPart;
        fprintf(fp, "Driver : %s %1d.%02d.%04d.%04d\n", id.Driver, (int)HIWORD(high), (int)LOWORD(high),
                (int)HIWORD(low), (int)LOWORD(low));
    }
    WriteStringLine(fp, lpDevice, L"szDDIVersionEnglish", "DDI : %s\n");
    D3DCAPS9 caps;
    if (bAdapter && SUCCEEDED(g_lpD3D->GetDeviceCaps(i, lpDTCon->DeviceType, &caps))) {
        fprintf(fp, "TextureMaxSize : (%lu,%lu)\n", (unsigned long)caps.MaxTextureWidth,
                (unsigned long)caps.MaxTextureHeight);
        fprintf(fp, "TextureMaxBlend : (%lu,%lu)\n", (unsigned long)caps.MaxTextureBlendStages,
                (unsigned long)caps.MaxSimultaneousTextures);
        if (bFull) WriteCapsRecord(fp, caps);
        if (caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) fputs("D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD\n", fp);
        if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) fputs("D3DPTEXTURECAPS_POW2\n", fp);
        if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) fputs("D3DPTEXTURECAPS_SQUAREONLY\n", fp);
        if (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) fputs("D3DCAPS2_DYNAMICTEXTURES\n", fp);
    }
    if (bFull) WriteFormatTable(fp);
    WriteBoolLine(fp, lpDevice, L"bDDAccelerationEnabled", "DirectDraw");
    WriteBoolLine(fp, lpDevice, L"b3DAccelerationEnabled", "Direct3D");
    WriteBoolLine(fp, lpDevice, L"bAGPEnabled", "AGP");
}

} // namespace

int WriteDisplayReport(int bFull)
{
    FILE* fp = fopen(GetReportPath(), "rt+");
    if (!fp) return 0;
    fseek(fp, 0, SEEK_END);
    fputs(g_Display.nWindowMode == 1 ? "Mode : Window\n" : "Mode : Fullscreen\n", fp);
    fprintf(fp, "Bpp : %d\n", g_Display.nBpp);
    if (g_lpDD) {
        DDSCAPS2 caps = {};
        caps.dwCaps = DDSCAPS_VIDEOMEMORY;
        DWORD dwTotal = 0, dwFree = 0;
        g_lpDD->GetAvailableVidMem(&caps, &dwTotal, &dwFree);
        fprintf(fp, "VRAM Total : %.3fMB\n", dwTotal / 1048576.0);
        fprintf(fp, "VRAM Free : %.3fMB\n", dwFree / 1048576.0);
        DWORD dwRate = 0;
        g_lpDD->GetMonitorFrequency(&dwRate);
        fprintf(fp, "RR : %u\n", (unsigned)dwRate);
    }
    if (lpDTCon) WriteDxDiagReport(fp, bFull);
    fclose(fp);
    return 1;
}

void DDReleaseDiagnostics()
{
    delete s_lpDiag;
    s_lpDiag = nullptr;
    if (s_bDiagCom) CoUninitialize();
    s_bDiagCom = false;
}

int WriteDxDiagReport(FILE* fp, int bFull)
{
    if (!lpDTCon || !g_lpD3D) return 1;
    bool comFailed = false;
    if (IDxDiagContainer* lpRoot = SharedDiagRoot(comFailed)) {
        if (IDxDiagContainer* lpSystem = Child(lpRoot, L"DxDiag_SystemInfo")) {
            WriteStringLine(fp, lpSystem, L"szDirectXVersionLongEnglish", "%s\n");
            lpSystem->Release();
            fprintf(fp, "TextureMem : %dMB\n", (int)(g_lpDevice->GetAvailableTextureMem() / 1048576));
        }
        if (IDxDiagContainer* lpDevices = Child(lpRoot, L"DxDiag_DisplayDevices")) {
            DWORD n = 0;
            lpDevices->GetNumberOfChildContainers(&n);
            for (DWORD i = 0; i < n; ++i) {
                IDxDiagContainer* lpDevice = ChildAt(lpDevices, i);
                if (!lpDevice) continue;
                WriteDevice(fp, lpDevice, i, bFull);
                lpDevice->Release();
            }
            lpDevices->Release();
        }
    }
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

int GetDirectXVersion()
{
    bool comFailed = false;
    IDxDiagContainer* lpRoot = SharedDiagRoot(comFailed);
    if (comFailed) return 0;
    int level = UNKNOWN_LEVEL;
    if (IDxDiagContainer* lpDevices = Child(lpRoot, L"DxDiag_DisplayDevices")) {
        if (IDxDiagContainer* lpFirst = ChildAt(lpDevices, 0)) {
            std::string ddi = StringProperty(lpFirst, L"szDDIVersionEnglish");
            if (ddi.size() > 100) ddi.resize(100);
            level = ParseDirectXLevel(ddi);
            lpFirst->Release();
        }
        lpDevices->Release();
    }
    return level;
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
