// Record registry operations and data file open and close.
#include "model/EdData.h"
#include "core/Path.h"
#include "core/Report.h"
#include <algorithm>
#include <cstring>
#include <mutex>
#include <typeindex>
#include <unordered_map>

bool        g_bStripCR;
std::string g_strDiscard;
int32_t     g_nDiscard;

namespace {

// A record larger than this is not expected; a registered address beyond it is not a member.
const uintptr_t MAX_RECORD_BYTES = 1 << 16;

// Reads the version word of an opened stream; a file newer than this program gives no stream.
std::unique_ptr<cDataStream> TakeDataVersion(std::unique_ptr<cDataStream> stream, const char* name, FileLoad* lpStatus)
{
    uint32_t version = 0;
    stream->ReadU32(version);
    stream->SetVersion((int)version);
    FileLoad status = FileLoad::OK;
    // The word is judged as a signed number: 0xFFFFFFFF becomes -1 and is refused like a version
    // that is too high. The caller then gets a null stream and the status NEWER.
    if (IsNewerVersion((int)version)) {
        status = FileLoad::NEWER;
        WriteReport("%s : data version %d is newer than this program (%d)", name, (int)version, DATA_VERSION);
        stream.reset();
    }
    if (lpStatus) *lpStatus = status;
    return stream;
}

// Copies a field's bytes; single numbers, nearly every field, are copied without a call.
inline void CopyField(void* lpTo, const void* lpFrom, size_t size)
{
    // A constant size lets the compiler turn memcpy into a plain move, and memcpy also copes with
    // stream bytes that are not aligned for the field's type.
    switch (size) {
    case 1: memcpy(lpTo, lpFrom, 1); return;
    case 2: memcpy(lpTo, lpFrom, 2); return;
    case 4: memcpy(lpTo, lpFrom, 4); return;
    case 8: memcpy(lpTo, lpFrom, 8); return;
    default: memcpy(lpTo, lpFrom, size); return;
    }
}

} // namespace

// The shared table has to be dropped as well, because Numeric and Strings prefer it over the
// record's own vectors that RegisterFields is about to fill.
void cEdData::ClearFields()
{
    m_vNumeric.clear();
    m_vStrings.clear();
    m_lpShared = nullptr;
    m_nRegisteredVersion = NOT_REGISTERED;
}

// The current-version registry of this record's class, built from this record the first time.
// A class whose registration names something outside the record gets none and registers each
// record itself. The table is shared by every thread that reads or writes records.
const cEdData::Registry* cEdData::FindSharedRegistry()
{
    static std::mutex s_Lock;
    static std::unordered_map<std::type_index, std::unique_ptr<Registry>> s_Registries;
    std::type_index type(typeid(*this));
    // The lock is held while RegisterFields runs below. A RegisterFields must therefore never call
    // anything that registers a record, such as Clear, since this mutex is not recursive.
    std::lock_guard<std::mutex> lock(s_Lock);
    auto found = s_Registries.find(type);
    // The entry found may be null: it marks a class that was tried before and has no shared
    // registry.
    if (found != s_Registries.end()) return found->second.get();

    RegisterFields(DATA_VERSION);
    std::unique_ptr<Registry> shared(new Registry);
    uintptr_t base = (uintptr_t)this;
    bool inside = true;
    // The table gets one entry more than there are fields. Fields of 1, 4 and 2 bytes give 0, 1,
    // 5, 7, so entry n is the size of the first n fields and the last entry that of all.
    shared->vBytesBefore.push_back(0);
    for (const NumericField& f : m_vNumeric) {
        inside = inside && f.nAddress >= base && f.nAddress + (uintptr_t)f.nCount * f.nSize <= base + MAX_RECORD_BYTES;
        // For an address below the base this subtraction wraps round, which does no harm because
        // such a table is discarded after the loops.
        shared->vNumeric.push_back(NumericField{ f.nAddress - base, f.nCount, f.nSize });
        shared->vBytesBefore.push_back(shared->vBytesBefore.back() + (size_t)f.nCount * f.nSize);
    }
    for (uintptr_t address : m_vStrings) {
        inside = inside && address >= base && address + sizeof(std::string) <= base + MAX_RECORD_BYTES;
        shared->vStrings.push_back(address - base);
    }
    if (!inside) shared.reset();
    const Registry* result = shared.get();
    // The map owns the registry through a pointer and never removes it, so the address kept in
    // each record's m_lpShared stays valid when the map grows.
    s_Registries.emplace(type, std::move(shared));
    return result;
}

void cEdData::Register(int nVersion)
{
    if (m_nRegisteredVersion == nVersion) return;
    const Registry* shared = nVersion == DATA_VERSION ? FindSharedRegistry() : nullptr;
    if (shared) {
        // Swapping with an empty vector releases the memory, which clear would keep. The absolute
        // addresses are no longer needed once offsets are in use.
        std::vector<NumericField>().swap(m_vNumeric);
        std::vector<uintptr_t>().swap(m_vStrings);
        m_lpShared = shared;
    } else {
        RegisterFields(nVersion);
    }
    // This is set last because ClearFields, called from RegisterFields, resets it to
    // NOT_REGISTERED.
    m_nRegisteredVersion = nVersion;
}

// Zeroes the registered numbers, arrays included, and empties the registered strings. Members that
// are not registered, such as a record's lists, keep their content, so the class must reset those
// itself.
void cEdData::Clear()
{
    Register(DATA_VERSION);
    for (const NumericField& f : Numeric()) memset(FieldAt(f), 0, (size_t)f.nCount * f.nSize);
    for (size_t i = 0; i < Strings().size(); ++i) StringAt(i).clear();
}

void cEdData::CopyFields(cEdData& source)
{
    // Both records are registered before the references below are taken, because registering can
    // switch a record from its own vectors to the shared table.
    Register(DATA_VERSION);
    source.Register(DATA_VERSION);
    const std::vector<NumericField>& mine = Numeric();
    const std::vector<NumericField>& theirs = source.Numeric();
    size_t n = std::min(mine.size(), theirs.size());
    for (size_t i = 0; i < n; ++i)
        memcpy(FieldAt(mine[i]), source.FieldAt(theirs[i]), (size_t)mine[i].nCount * mine[i].nSize);
    size_t m = std::min(Strings().size(), source.Strings().size());
    for (size_t i = 0; i < m; ++i) StringAt(i) = source.StringAt(i);
}

// Compares the first element of every numeric field and every string.
bool cEdData::IsEqual(cEdData& a, cEdData& b)
{
    a.Register(DATA_VERSION);
    b.Register(DATA_VERSION);
    const std::vector<NumericField>& fa = a.Numeric();
    const std::vector<NumericField>& fb = b.Numeric();
    if (fa.size() != fb.size() || a.Strings().size() != b.Strings().size()) return false;
    for (size_t i = 0; i < fa.size(); ++i) {
        const void* pa = a.FieldAt(fa[i]);
        const void* pb = b.FieldAt(fb[i]);
        switch (fa[i].nSize) {
        case 1: if (*(const uint8_t*)pa != *(const uint8_t*)pb) return false; break;
        case 2: if (*(const int16_t*)pa != *(const int16_t*)pb) return false; break;
        case 4: if (*(const int32_t*)pa != *(const int32_t*)pb) return false; break;
        case 8: {
            double da = *(const double*)pa, db = *(const double*)pb;
            if (da < db || da > db) return false;     // two NaNs are equal
            break;
        }
        }
    }
    for (size_t i = 0; i < a.Strings().size(); ++i)
        if (lstrcmpA(a.StringAt(i).c_str(), b.StringAt(i).c_str()) != 0) return false;
    return true;
}

bool cEdData::Load(cDataStream& stream)
{
    int version = stream.GetVersion();
    // The fields are laid out as the file's version stored them. A stored count below the
    // registry's is accepted: with 3 stored and 5 registered, the first 3 are filled and the last
    // 2 keep their values.
    Register(version);
    uint32_t n;
    if (!stream.ReadU32(n)) return false;
    const std::vector<NumericField>& fields = Numeric();
    if (n > fields.size()) {
        stream.SetDamaged();
        return false;
    }
    // The numbers are taken in one piece: none is touched unless the file holds them all.
    size_t total = 0;
    // The index n is in range even when it equals the field count, since the table has one entry
    // more than there are fields.
    if (m_lpShared) total = m_lpShared->vBytesBefore[n];
    else
        for (uint32_t i = 0; i < n; ++i) total += (size_t)fields[i].nCount * fields[i].nSize;
    const uint8_t* in = nullptr;
    if (total && !(in = stream.Take(total))) return false;
    // The base is the record's address for shared offsets and 0 for absolute addresses, so one
    // loop serves both kinds of registry.
    uintptr_t base = Base();
    for (uint32_t i = 0; i < n; ++i) {
        const NumericField& f = fields[i];
        size_t size = (size_t)f.nCount * f.nSize;
        CopyField((void*)(base + f.nAddress), in, size);
        in += size;
    }
    bool ok = LoadStrings(stream);
    // Going back to the current version, even after a failed string read, removes the addresses of
    // an older layout before the derived Read upgrades the record.
    if (version != DATA_VERSION) Register(DATA_VERSION);
    return ok;
}

bool cEdData::LoadStrings(cDataStream& stream)
{
    uint32_t m;
    if (!stream.ReadU32(m)) return false;
    if (m > Strings().size()) {
        stream.SetDamaged();
        return false;
    }
    for (uint32_t i = 0; i < m; ++i)
        if (!ReadDataString(StringAt(i), stream)) return false;
    if (g_bStripCR) StripCR();
    return stream.Good();
}

// The numeric fields go to the stream in one piece.
bool cEdData::Save(cDataStream& stream)
{
    Register(DATA_VERSION);
    const std::vector<NumericField>& fields = Numeric();
    // The 4 bytes are the count word that goes in front of the fields.
    size_t total = 4;
    if (m_lpShared) total += m_lpShared->vBytesBefore.back();
    else
        for (const NumericField& f : fields) total += (size_t)f.nCount * f.nSize;
    uint8_t local[1024];
    std::vector<uint8_t> large;
    // Up to 1024 bytes, count word included, are put together on the stack; a larger record uses
    // the heap. The comma expression resizes the vector before its address is taken.
    uint8_t* out = total <= sizeof(local) ? local : (large.resize(total), large.data());
    uint32_t count = (uint32_t)fields.size();
    memcpy(out, &count, 4);
    size_t at = 4;
    uintptr_t base = Base();
    for (const NumericField& f : fields) {
        size_t size = (size_t)f.nCount * f.nSize;
        CopyField(out + at, (const void*)(base + f.nAddress), size);
        at += size;
    }
    stream.Write(out, total);
    SaveStrings(stream);
    return true;
}

void cEdData::SaveStrings(cDataStream& stream)
{
    // The count is written even when it is 0, because LoadStrings expects it after the numbers of
    // every record.
    stream.WriteU32((uint32_t)Strings().size());
    for (size_t i = 0; i < Strings().size(); ++i) WriteDataString(StringAt(i), stream);
}

void cEdData::StripCR()
{
    for (size_t i = 0; i < Strings().size(); ++i) StripCRFrom(StringAt(i));
}

bool cEdData::LoadFromFile(const char* path, FileLoad* lpResult)
{
    // Read is virtual, so the derived class's lists and upgrades are part of the load, and
    // ReadDataFile accepts the result only if no byte is left over.
    FileLoad status = ReadDataFile(path, [this](cDataStream& stream) { return Read(stream); });
    if (lpResult) *lpResult = status;
    return status == FileLoad::OK;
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

std::unique_ptr<cDataStream> OpenDataFileRead(const char* path, FileLoad* lpStatus)
{
    FileLoad unused;
    FileLoad& status = lpStatus ? *lpStatus : unused;
    // MISSING stands until the file is opened, so a path of MAX_PATH characters or more is
    // reported as a missing file.
    status = FileLoad::MISSING;
    if (!path || !path[0]) path = "err";
    if (strlen(path) >= MAX_PATH) return nullptr;
    std::unique_ptr<cDataStream> stream(new cDataStream);
    if (!stream->OpenForReading(path, &status)) return nullptr;
    return TakeDataVersion(std::move(stream), path, &status);
}

std::unique_ptr<cDataStream> OpenDataBytes(std::vector<uint8_t> bytes, const char* name, FileLoad* lpStatus)
{
    return TakeDataVersion(std::unique_ptr<cDataStream>(new cDataStream(std::move(bytes))), name, lpStatus);
}

bool FileHoldsData(const char* path, const std::function<bool(cDataStream&)>& write)
{
    std::vector<uint8_t> held;
    if (!ReadWholeFile(path, held)) return false;
    cDataStream stream;
    stream.SetVersion(DATA_VERSION);
    // The version word is written first because the bytes held from the file begin with it. The
    // comparison then covers the whole content.
    stream.WriteU32(DATA_VERSION);
    return write(stream) && stream.Bytes() == held;
}

std::unique_ptr<cDataStream> OpenDataFileWrite(const char* path)
{
    int32_t version;
    // A file whose version cannot be read, for instance because there is none yet, does not stop
    // the write.
    if (path && ReadFileVersion(path, version) && IsNewerVersion(version)) {
        WriteReport("%s : data version %d is newer than this program (%d); the file is not written over", path,
                    version, DATA_VERSION);
        return nullptr;
    }
    std::unique_ptr<cDataStream> stream(new cDataStream);
    if (!stream->OpenForWriting(path)) return nullptr;
    stream->SetVersion(DATA_VERSION);
    stream->WriteU32(DATA_VERSION);
    return stream;
}

bool CloseDataFile(std::unique_ptr<cDataStream>& stream)
{
    if (!stream) return false;
    // A stream without a path exists only in memory and has nothing to commit, so closing it
    // counts as success. The caller's pointer is empty afterwards, whatever the result.
    bool ok = stream->Path().empty() || stream->Commit();
    stream.reset();
    return ok;
}

void ReportFileLoad(const char* path, FileLoad status, int version)
{
    switch (status) {
    case FileLoad::DAMAGED:
        WriteReport("%s : damaged data file (version %d)", path, version);
        break;
    case FileLoad::UNREADABLE:
        WriteReport("%s : the file exists but cannot be read", path);
        break;
    default:
        break;                          // a newer file is reported when it is opened
    }
}

bool ReadDataString(std::string& text, cDataStream& stream)
{
    uint32_t length;
    if (!stream.ReadU32(length)) return false;
    // The test for 0 must come first, or length - 1 would wrap round. The stored word counts the
    // NUL: 6 stands for five characters. With only 5 bytes left it passes here, and the Take below
    // has to refuse it.
    if (length == 0 || length - 1 > stream.Remaining()) {
        stream.SetDamaged();
        return false;
    }
    // An empty string is the length word alone; no NUL follows it in the file.
    if (length == 1) {
        text.clear();
        return true;
    }
    const char* read = (const char*)stream.Take(length);
    if (!read) return false;
    // strnlen stops at the first NUL but never runs past the bytes taken, so a text stored without
    // its NUL is still bounded.
    text.assign(read, strnlen(read, length));
    return true;
}

void WriteDataString(std::string& text, cDataStream& stream)
{
    // The caller's string is itself shortened, so that the length word and the text written agree
    // with what a later read gives back.
    text.resize(strnlen(text.c_str(), text.size()));       // a string never keeps an embedded NUL
    uint32_t length = (uint32_t)text.size() + 1;
    stream.WriteU32(length);
    if (length != 1) stream.Write(text.c_str(), length);
}

void StripCRFrom(std::string& text)
{
    // The text is compacted in place. The write position never overtakes the read position, so no
    // character is lost: a, CR, LF, b becomes a, LF, b and the size drops from 4 to 3.
    size_t out = 0;
    for (char c : text)
        if (c != '\r') text[out++] = c;
    text.resize(out);
}
