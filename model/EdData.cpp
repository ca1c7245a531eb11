// Record registry operations and data file open and close.
#include "model/EdData.h"
#include "core/Path.h"
#include "core/Report.h"
#include <algorithm>
#include <cstring>

bool        g_bStripCR;
std::string g_strDiscard;
int32_t     g_nDiscard;

void cEdData::ClearFields()
{
    m_vNumeric.clear();
    m_vStrings.clear();
}

void cEdData::Clear()
{
    RegisterFields(DATA_VERSION);
    for (const NumericField& f : m_vNumeric) memset(f.lpField, 0, (size_t)f.nCount * f.nSize);
    for (std::string* s : m_vStrings) s->clear();
}

void cEdData::CopyFields(cEdData& source)
{
    RegisterFields(DATA_VERSION);
    source.RegisterFields(DATA_VERSION);
    size_t n = std::min(m_vNumeric.size(), source.m_vNumeric.size());
    for (size_t i = 0; i < n; ++i) {
        const NumericField& f = m_vNumeric[i];
        memcpy(f.lpField, source.m_vNumeric[i].lpField, (size_t)f.nCount * f.nSize);
    }
    size_t m = std::min(m_vStrings.size(), source.m_vStrings.size());
    for (size_t i = 0; i < m; ++i) *m_vStrings[i] = *source.m_vStrings[i];
}

// Compares the first element of every numeric field and every string.
bool cEdData::IsEqual(cEdData& a, cEdData& b)
{
    a.RegisterFields(DATA_VERSION);
    b.RegisterFields(DATA_VERSION);
    if (a.m_vNumeric.size() != b.m_vNumeric.size() || a.m_vStrings.size() != b.m_vStrings.size())
        return false;
    for (size_t i = 0; i < a.m_vNumeric.size(); ++i) {
        const void* pa = a.m_vNumeric[i].lpField;
        const void* pb = b.m_vNumeric[i].lpField;
        switch (a.m_vNumeric[i].nSize) {
        case 1: if (*(const uint8_t*)pa != *(const uint8_t*)pb) return false; break;
        case 2: if (*(const int16_t*)pa != *(const int16_t*)pb) return false; break;
        case 4: if (*(const int32_t*)pa != *(const int32_t*)pb) return false; break;
        case 8: {
            double da = *(const double*)pa, db = *(const double*)pb;
            if (da < db || da > db) return false;     // two NaNs are equal
            break;
        }
        default: break;
        }
    }
    for (size_t i = 0; i < a.m_vStrings.size(); ++i)
        if (lstrcmpA(a.m_vStrings[i]->c_str(), b.m_vStrings[i]->c_str()) != 0) return false;
    return true;
}

bool cEdData::Load(cDataStream& stream)
{
    int version = stream.GetVersion();
    RegisterFields(version);
    uint32_t n;
    if (!stream.ReadU32(n)) return false;
    if (n > m_vNumeric.size()) {
        stream.SetDamaged();
        return false;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const NumericField& f = m_vNumeric[i];
        size_t size = (size_t)f.nCount * f.nSize;
        // A field the file cannot hold whole is not touched.
        if (size > stream.Remaining()) {
            stream.SetDamaged();
            return false;
        }
        stream.Read(f.lpField, size);
    }
    bool ok = LoadStrings(stream);
    if (version != DATA_VERSION) RegisterFields(DATA_VERSION);
    return ok;
}

bool cEdData::LoadStrings(cDataStream& stream)
{
    uint32_t m;
    if (!stream.ReadU32(m)) return false;
    if (m > m_vStrings.size()) {
        stream.SetDamaged();
        return false;
    }
    for (uint32_t i = 0; i < m; ++i)
        if (!ReadDataString(*m_vStrings[i], stream)) return false;
    if (g_bStripCR) StripCR();
    return stream.Good();
}

bool cEdData::Save(cDataStream& stream)
{
    RegisterFields(DATA_VERSION);
    stream.WriteU32((uint32_t)m_vNumeric.size());
    for (const NumericField& f : m_vNumeric) stream.Write(f.lpField, (size_t)f.nCount * f.nSize);
    SaveStrings(stream);
    return true;
}

void cEdData::SaveStrings(cDataStream& stream)
{
    stream.WriteU32((uint32_t)m_vStrings.size());
    for (std::string* s : m_vStrings) WriteDataString(*s, stream);
}

void cEdData::StripCR()
{
    for (std::string* s : m_vStrings) StripCRFrom(*s);
}

bool cEdData::LoadFromFile(const char* path, FileLoad* lpResult)
{
    std::unique_ptr<cDataStream> stream = OpenDataFileRead(path);
    if (!stream) {
        if (lpResult) *lpResult = FileLoad::MISSING;
        return false;
    }
    bool ok = Read(*stream) && stream->Good();
    if (!ok) ReportDamagedFile(path, *stream);
    if (lpResult) *lpResult = ok ? FileLoad::OK : FileLoad::DAMAGED;
    return ok;
}

bool cEdData::SaveToFile(const char* path)
{
    std::unique_ptr<cDataStream> stream = OpenDataFileWrite(path);
    if (!stream) return false;
    bool ok = Write(*stream);
    return CloseDataFile(stream) && ok;
}

bool cEdData::LoadNewestFile(const char* path, const char* extension)
{
    char newest[MAX_PATH];
    if (!FindNewestVersionFile(newest, path, extension)) return false;
    return LoadFromFile(newest);
}

std::unique_ptr<cDataStream> OpenDataFileRead(const char* path)
{
    if (!path || !path[0]) path = "err";
    if (strlen(path) >= MAX_PATH) return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return nullptr;
    std::unique_ptr<cDataStream> stream(new cDataStream(std::move(bytes)));
    uint32_t version = 0;
    stream->ReadU32(version);
    stream->SetVersion((int)version);
    return stream;
}

std::unique_ptr<cDataStream> OpenDataFileWrite(const char* path)
{
    std::unique_ptr<cDataStream> stream(new cDataStream);
    if (!stream->OpenForWriting(path)) return nullptr;
    stream->SetVersion(DATA_VERSION);
    stream->WriteU32(DATA_VERSION);
    return stream;
}

bool CloseDataFile(std::unique_ptr<cDataStream>& stream)
{
    if (!stream) return false;
    bool ok = stream->Path().empty() || stream->Commit();
    stream.reset();
    return ok;
}

void ReportDamagedFile(const char* path, const cDataStream& stream)
{
    WriteReport("%s : damaged data file (version %d, expected %d or older)", path, stream.GetVersion(),
                DATA_VERSION);
}

bool ReadDataString(std::string& text, cDataStream& stream)
{
    uint32_t length;
    if (!stream.ReadU32(length)) return false;
    if (length == 0 || length - 1 > stream.Remaining()) {
        stream.SetDamaged();
        return false;
    }
    if (length == 1) {
        text.clear();
        return true;
    }
    std::string read(length, '\0');
    stream.Read(&read[0], length);
    read.resize(strnlen(read.c_str(), length));
    text = read;
    return stream.Good();
}

void WriteDataString(std::string& text, cDataStream& stream)
{
    text.resize(strnlen(text.c_str(), text.size()));       // a string never keeps an embedded NUL
    uint32_t length = (uint32_t)text.size() + 1;
    stream.WriteU32(length);
    if (length != 1) stream.Write(text.c_str(), length);
}

void StripCRFrom(std::string& text)
{
    size_t out = 0;
    for (char c : text)
        if (c != '\r') text[out++] = c;
    text.resize(out);
}
