// Byte streams of the project's data files. A file is read whole into memory, so every read
// knows how many bytes remain; a written file goes to a temporary file in the same folder and
// replaces the old one only when it is complete. Integers are little-endian, as stored.
//
// Reads are sticky: after one read runs past the end (or a reader marks the data damaged),
// every later read fails and yields zero bytes, and Good() stays false.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "data files are little-endian");

class cDataStream {
public:
    cDataStream() = default;                               // empty, for writing
    explicit cDataStream(std::vector<uint8_t> bytes);      // for reading
    ~cDataStream();
    cDataStream(const cDataStream&) = delete;
    cDataStream& operator=(const cDataStream&) = delete;

    bool Read(void* lpDest, size_t size);
    void Write(const void* lpSrc, size_t size);
    bool ReadU32(uint32_t& value)       { return Read(&value, 4); }
    void WriteU32(uint32_t value)       { Write(&value, 4); }
    template<class T> bool ReadValue(T& value)
    {
        static_assert(std::is_arithmetic<T>::value, "plain numbers only");
        return Read(&value, sizeof(T));
    }
    template<class T> void WriteValue(T value)
    {
        static_assert(std::is_arithmetic<T>::value, "plain numbers only");
        Write(&value, sizeof(T));
    }
    // Reads a count of elements of at least minElementSize bytes each; a count that the
    // remaining bytes cannot hold marks the stream damaged.
    bool ReadCount(uint32_t& count, size_t minElementSize);

    size_t Remaining() const            { return m_Bytes.size() - m_nPos; }
    bool Good() const                   { return !m_bDamaged; }
    void SetDamaged()                   { m_bDamaged = true; }
    int  GetVersion() const             { return m_nVersion; }    // data version of the file
    void SetVersion(int version)        { m_nVersion = version; }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    const std::string& Path() const     { return m_strPath; }

    // File side: the target path and the temporary file being written.
    bool OpenForWriting(const char* path);
    bool Commit();                      // writes the bytes out and replaces the target

private:
    std::vector<uint8_t> m_Bytes;
    size_t               m_nPos     = 0;
    bool                 m_bDamaged = false;
    int                  m_nVersion = 0;
    std::string          m_strPath;     // target of a write
    std::string          m_strTemp;     // temporary file beside it
    FILE*                m_fpTemp   = nullptr;
};

// Largest file the readers accept; bigger files are taken as damaged.
const size_t MAX_DATA_FILE_SIZE = 256u * 1024u * 1024u;

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes);
// Writes bytes to a temporary file beside the path, then replaces the path with it.
bool WriteFileReplacing(const char* path, const void* lpData, size_t size);
