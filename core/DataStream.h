// Byte streams of the project's data files. A file is read whole into memory, so every read
// knows how many bytes remain; a written file goes to a temporary file in the same folder (in
// pieces of a buffer's size as it is written, so that a large file is never held whole) and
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

// What became of reading a file: read whole; no file of that name; a file that exists but cannot
// be opened or read (in use, no permission, a folder, over the size limit); written by a newer
// program; or damaged. Only a missing file may be replaced by a fallback.
enum class FileLoad { OK, MISSING, UNREADABLE, NEWER, DAMAGED };

class cDataStream {
public:
    cDataStream() = default;                               // empty, for writing
    explicit cDataStream(std::vector<uint8_t> bytes);      // for reading
    ~cDataStream();
    cDataStream(const cDataStream&) = delete;
    cDataStream& operator=(const cDataStream&) = delete;

    bool Read(void* lpDest, size_t size);
    void Write(const void* lpSrc, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(lpSrc);
        m_Bytes.insert(m_Bytes.end(), p, p + size);
        if (m_hTemp && m_Bytes.size() >= WRITE_BUFFER_SIZE) WriteOut();
    }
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
    // The bytes of a stream in memory (a file's writer holds only those not yet written out).
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    const std::string& Path() const     { return m_strPath; }

    // File side: the target path and the temporary file beside it, held open for this writer
    // alone until the commit.
    bool OpenForWriting(const char* path);
    // Writes the last bytes to the temporary file, flushes them to the disk and puts the file in
    // place of the target in one step. With a backup path the old target, when there is one,
    // becomes that backup: it is linked (or copied) there whole before the replacing step, so
    // at every moment the target is whole, old or new.
    bool Commit(const char* lpBackupPath = nullptr);

private:
    static const size_t WRITE_BUFFER_SIZE = 1u << 20;
    // Appends the buffered bytes to the temporary file and empties the buffer.
    void WriteOut();
    void DropTemp();

    std::vector<uint8_t> m_Bytes;
    size_t               m_nPos     = 0;
    bool                 m_bDamaged = false;
    bool                 m_bWriteFailed = false;
    int                  m_nVersion = 0;
    std::string          m_strPath;     // target of a write
    std::string          m_strTemp;     // temporary file beside it
    void*                m_hTemp    = nullptr;
};

// Largest file the readers accept; bigger files cannot be read.
const size_t MAX_DATA_FILE_SIZE = 256u * 1024u * 1024u;

// The whole file; false (with the reason in lpStatus: MISSING or UNREADABLE) when it cannot be read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, FileLoad* lpStatus = nullptr);
// Writes bytes to a temporary file beside the path, then replaces the path with it.
bool WriteFileReplacing(const char* path, const void* lpData, size_t size);
// Deletes the temporary files that writers interrupted before their commit left in a folder
// ("" for the current one). Files still being written are held open and stay.
void RemoveLeftoverTempFiles(const char* folder);
// The data version word at the start of a file; false when the file has none.
bool ReadFileVersion(const char* path, int32_t& version);
