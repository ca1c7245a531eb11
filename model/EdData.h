// cEdData: base of every stored record, and the record file layout shared by all project files.
//
// A record states once, per data version, which members are stored and in which order
// (RegisterFields). The base walks that registry to read, write, clear, copy and compare the
// record. Reading registers the fields of the file's version, reads them, registers the
// current version again and leaves the derived Read to upgrade what an older file lacked;
// members an old version did not store keep the values they had before the read.
//
// RegisterFields depends on nothing but the version, and at the current version a record
// registers only its own members. So the current version's registry of a class is built once,
// as offsets within the record, and shared by every record of the class (a copy takes it from
// its source); the registry of an older version (which may name the stand-ins below) is built
// in the record itself while a file of that version is read.
//
// Layout (little-endian, no padding): a file starts with a u32 data version. A record is
//   u32 n, the n numeric fields (count x element size bytes each, in registration order),
//   u32 m, the m strings (u32 length+1, then the text and its NUL unless the length word is 1),
//   then the record's lists, each a u32 count and that many records.
// A list file is version, count, records; a record file is version, one record. Writers always
// write DATA_VERSION. A file of a newer version (or a negative one) is refused: it is neither read
// nor written over.
//
// Readers trust nothing in a file: counts beyond the registry or the bytes left, reads past the
// end and bytes left after the data mark the stream damaged, and the load fails without touching
// anything outside the record. Written files replace the old file only once they are complete.
#pragma once
#include "core/DataStream.h"
#include "core/Vector.h"
#include "model/DataVersion.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Process-wide data state: the game strips carriage returns from every string it reads.
extern bool        g_bStripCR;
// Stand-ins for stored fields the current version no longer keeps: read into, never used.
extern std::string g_strDiscard;
extern int32_t     g_nDiscard;

class cEdData {
public:
    cEdData() = default;
    // A copy is of the same class as its source: it shares its current-version registry.
    cEdData(const cEdData& source) : m_lpShared(source.m_lpShared),
        m_nRegisteredVersion(source.m_lpShared ? DATA_VERSION : NOT_REGISTERED) {}
    cEdData& operator=(const cEdData&) { return *this; }
    virtual ~cEdData() = default;

    virtual void RegisterFields(int nVersion) = 0;
    virtual bool Read(cDataStream& stream)  { return Load(stream); }
    virtual bool Write(cDataStream& stream) { return Save(stream); }
    virtual void SetDefault()               { Clear(); }

    void Clear();
    void CopyFields(cEdData& source);
    static bool IsEqual(cEdData& a, cEdData& b);

    bool Load(cDataStream& stream);
    bool LoadStrings(cDataStream& stream);
    bool Save(cDataStream& stream);
    void SaveStrings(cDataStream& stream);
    void StripCR();

    bool LoadFromFile(const char* path, FileLoad* lpResult = nullptr);
    bool SaveToFile(const char* path);
    bool LoadNewestFile(const char* path, const char* extension);

    template<class T> static bool ReadList(cVector<T>& list, cDataStream& stream);
    template<class T> static void WriteList(cVector<T>& list, cDataStream& stream);

    size_t GetNumericFieldCount() const { return Numeric().size(); }
    size_t GetStringFieldCount() const  { return Strings().size(); }

protected:
    // Empties the registry; every RegisterFields starts with it.
    void ClearFields();
    template<class T> void RegisterChar(T* field, uint32_t count = 1)   { RegisterNumber<T, 1>(field, count); }
    template<class T> void RegisterShort(T* field, uint32_t count = 1)  { RegisterNumber<T, 2>(field, count); }
    template<class T> void RegisterInt(T* field, uint32_t count = 1)    { RegisterNumber<T, 4>(field, count); }
    void RegisterDouble(double* field, uint32_t count = 1)              { RegisterNumber<double, 8>(field, count); }
    void RegisterString(std::string* field)                              { m_vStrings.push_back((uintptr_t)field); }

private:
    struct NumericField {
        uintptr_t nAddress;         // within the record for a shared registry, else absolute
        uint32_t  nCount;
        uint8_t   nSize;            // 1, 2, 4: integer; 8: double
    };
    struct Registry {
        std::vector<NumericField> vNumeric;
        std::vector<uintptr_t>    vStrings;
        std::vector<size_t>       vBytesBefore;     // stored bytes of the fields before each, and of all
    };

    template<class T, size_t SIZE>
    void RegisterNumber(T* field, uint32_t count)
    {
        static_assert(sizeof(T) == SIZE, "registered size must match the member");
        static_assert(std::is_arithmetic<T>::value || std::is_enum<T>::value, "numbers only");
        m_vNumeric.push_back(NumericField{ (uintptr_t)field, count, (uint8_t)SIZE });
    }

    // Builds (or finds) the registry for a version unless the record has it already.
    void Register(int nVersion);
    const Registry* FindSharedRegistry();
    const std::vector<NumericField>& Numeric() const { return m_lpShared ? m_lpShared->vNumeric : m_vNumeric; }
    const std::vector<uintptr_t>& Strings() const    { return m_lpShared ? m_lpShared->vStrings : m_vStrings; }
    uintptr_t Base() const                           { return m_lpShared ? (uintptr_t)this : 0; }
    void* FieldAt(const NumericField& f) const       { return (void*)(Base() + f.nAddress); }
    std::string& StringAt(size_t i) const            { return *(std::string*)(Base() + Strings()[i]); }

    static const int NOT_REGISTERED = -1;
    std::vector<NumericField> m_vNumeric;           // built by RegisterFields, absolute
    std::vector<uintptr_t>    m_vStrings;
    const Registry*           m_lpShared = nullptr; // the class's current-version registry
    int                       m_nRegisteredVersion = NOT_REGISTERED;
};

// A placed record (block, character, item) is read in two steps: ReadStored takes the stored
// bytes alone; after it succeeded, CompleteRead does the upgrades of older versions, the checks
// and the inheritance, which consult only the record, the registered palettes and the database,
// so that a stage's records can complete in parallel. A whole read is both. A write checks the
// record and writes its stored form (WriteStored); a stage that checked its cells on every
// processor writes their stored forms alone.
template<class T>
class cEdPlacedData : public cEdData {
public:
    bool Read(cDataStream& stream) override
    {
        T& record = static_cast<T&>(*this);
        if (!record.ReadStored(stream)) return false;
        record.CompleteRead(stream.GetVersion());
        return true;
    }
    bool Write(cDataStream& stream) override
    {
        T& record = static_cast<T&>(*this);
        record.Validate();
        record.WriteStored(stream);
        return true;
    }
};

// Data files: the first u32 is the data version. A read stream reads the whole file (none when
// it is missing, cannot be read or is newer than this program; lpStatus says which); a write
// stream holds the new content until CloseDataFile puts it in place of the old file. A file of a
// newer version is never written over: opening it for writing fails.
inline bool IsNewerVersion(int32_t version) { return version > DATA_VERSION || version < 0; }
std::unique_ptr<cDataStream> OpenDataFileRead(const char* path, FileLoad* lpStatus = nullptr);
// The same for the bytes of a whole file held in memory; name stands for the file in the report log.
std::unique_ptr<cDataStream> OpenDataBytes(std::vector<uint8_t> bytes, const char* name, FileLoad* lpStatus = nullptr);
std::unique_ptr<cDataStream> OpenDataFileWrite(const char* path);
bool CloseDataFile(std::unique_ptr<cDataStream>& stream);
// Reads a whole data file through read(stream); the file is whole only when read succeeds and
// every byte of the file was taken. A failure is noted in the report log. ReadDataBytes reads
// the bytes of a file held in memory the same way.
template<class ReadFn> FileLoad ReadDataFile(const char* path, ReadFn read);
template<class ReadFn> FileLoad ReadDataBytes(std::vector<uint8_t> bytes, const char* name, ReadFn read);
// The bytes that write(stream) gives at the current version, held in memory without the version
// word: what a save would write of those records, to compare before and after a change.
template<class WriteFn> std::vector<uint8_t> WriteDataBytes(WriteFn write)
{
    cDataStream stream;
    stream.SetVersion(DATA_VERSION);
    write(stream);
    return stream.Bytes();
}
// True when the file holds exactly what write(stream) gives at the current version, after the
// version word: writing it would change nothing.
bool FileHoldsData(const char* path, const std::function<bool(cDataStream&)>& write);
// One stored string: u32 length+1, then the text and its NUL unless the length word is 1. The
// reader cuts the text at its first NUL; the writer cuts the string itself there first.
bool ReadDataString(std::string& text, cDataStream& stream);
void WriteDataString(std::string& text, cDataStream& stream);
void StripCRFrom(std::string& text);
// Notes a data file that could not be read in the report log, with the reason.
void ReportFileLoad(const char* path, FileLoad status, int version);

// The read of an opened data file (none: status says why) that ReadDataFile and ReadDataBytes share.
template<class ReadFn>
FileLoad ReadOpenedData(cDataStream* lpStream, FileLoad status, const char* name, ReadFn read)
{
    if (lpStream) {
        bool whole = read(*lpStream) && lpStream->Good() && lpStream->Remaining() == 0;
        status = whole ? FileLoad::OK : lpStream->ReadFailed() ? FileLoad::UNREADABLE : FileLoad::DAMAGED;
    }
    if (status != FileLoad::OK && status != FileLoad::MISSING) ReportFileLoad(name, status, lpStream ? lpStream->GetVersion() : 0);
    return status;
}

template<class ReadFn>
FileLoad ReadDataFile(const char* path, ReadFn read)
{
    FileLoad status;
    std::unique_ptr<cDataStream> stream = OpenDataFileRead(path, &status);
    return ReadOpenedData(stream.get(), status, path, read);
}

template<class ReadFn>
FileLoad ReadDataBytes(std::vector<uint8_t> bytes, const char* name, ReadFn read)
{
    FileLoad status;
    std::unique_ptr<cDataStream> stream = OpenDataBytes(std::move(bytes), name, &status);
    return ReadOpenedData(stream.get(), status, name, read);
}

template<class T>
bool cEdData::ReadList(cVector<T>& list, cDataStream& stream)
{
    uint32_t count;
    list.clear();
    if (!stream.ReadCount(count, 8)) return false;
    list.resize(count);
    for (auto& element : list) {
        if (!element.Read(stream)) return false;
    }
    return stream.Good();
}

template<class T>
void cEdData::WriteList(cVector<T>& list, cDataStream& stream)
{
    stream.WriteU32((uint32_t)list.size());
    for (auto& element : list) element.Write(stream);
}

// Lists of plain numbers inside records: u32 count, then the values (s32 or bytes). Reading
// sizes the list to the stored count.
inline bool ReadIntList(cVector<int32_t>& list, cDataStream& stream)   { return list.Read(stream); }
inline void WriteIntList(cVector<int32_t>& list, cDataStream& stream)  { list.Write(stream); }
inline bool ReadByteList(cVector<uint8_t>& list, cDataStream& stream)  { return list.Read(stream); }
inline void WriteByteList(cVector<uint8_t>& list, cDataStream& stream) { list.Write(stream); }

// A whole list file. Loading keeps the list's first elements and reads over them.
template<class T>
bool LoadList(cVector<T>& list, const char* path, FileLoad* lpResult = nullptr)
{
    FileLoad status = ReadDataFile(path, [&list](cDataStream& stream) { return list.Read(stream); });
    if (status == FileLoad::OK && g_bStripCR) {
        for (auto& element : list) element.StripCR();
    }
    if (lpResult) *lpResult = status;
    return status == FileLoad::OK;
}

template<class T>
bool SaveList(cVector<T>& list, const char* path)
{
    std::unique_ptr<cDataStream> stream = OpenDataFileWrite(path);
    if (!stream) return false;
    list.Write(*stream);
    return CloseDataFile(stream);
}
