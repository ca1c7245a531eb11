// Byte streams of the project's data files. A file is read through a buffer of a block's size
// (the file's size taken when it is opened, so every read knows how many bytes remain); a
// written file goes to a temporary file in the same folder (in pieces of a buffer's size as it
// is written, by the file writer's thread while the next piece is filled) and replaces the old
// one only when it is complete. Neither is ever held whole, nor copied as it grows. Integers are
// little-endian, as stored.
//
// Reads are sticky: after one read runs past the end (or a reader marks the data damaged),
// every later read fails and yields zero bytes, and Good() stays false.
#pragma once
#include "core/FileWriter.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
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

    // File side of reading: the file stays open (shared, so that it can still be replaced) until
    // the stream goes; false with the reason in lpStatus (MISSING or UNREADABLE) when it cannot be
    // opened or is over the size limit.
    bool OpenForReading(const char* path, FileLoad* lpStatus = nullptr);

    bool Read(void* lpDest, size_t size)
    {
        if (m_bDamaged || size > Buffered()) return ReadAcrossBlocks(lpDest, size);
        if (size) memcpy(lpDest, m_Bytes.data() + m_nPos, size);
        m_nPos += size;
        return true;
    }
    // The next size bytes in one piece, now passed; nullptr (and the stream damaged) when fewer
    // remain. The bytes stay valid until the next read.
    const uint8_t* Take(size_t size)
    {
        if (m_bDamaged || size > Buffered()) return TakeAcrossBlocks(size);
        const uint8_t* p = m_Bytes.data() + m_nPos;
        m_nPos += size;
        return p;
    }
    // A file's writer fills its buffer in place: most writes are a few bytes, and a copy of a
    // known size costs less than growing a vector.
    void Write(const void* lpSrc, size_t size)
    {
        if (size >= m_nRoom) return WriteAcross(lpSrc, size);
        memcpy(m_Bytes.data() + m_nEnd, lpSrc, size);
        m_nEnd += size;
        m_nRoom -= size;
    }
    // Appends what encode(begin, end, piece) writes to piece for pieces of the elements [0, count)
    // that cover them in order: the bytes of encode(0, count, *this). A file's writer encodes the
    // pieces on every processor, each into a buffer of its own (a few, kept for the next file),
    // and appends them in order, a few pieces ahead of the one that goes next; encode may then
    // touch only what belongs to its own elements. A stream in memory, and a writer while another
    // file is written in pieces, encode the whole on the calling thread.
    void WriteInPieces(size_t count, const std::function<void(size_t begin, size_t end, cDataStream& piece)>& encode);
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

    size_t Remaining() const            { return Buffered() + m_nUnread; }
    bool Good() const                   { return !m_bDamaged; }
    // The file ended or failed before the size it had when it was opened.
    bool ReadFailed() const             { return m_bReadFailed; }
    void SetDamaged()                   { m_bDamaged = true; }
    int  GetVersion() const             { return m_nVersion; }    // data version of the file
    void SetVersion(int version)        { m_nVersion = version; }
    // The bytes of a stream in memory.
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    const std::string& Path() const     { return m_strPath; }

    // File side: the target path and the temporary file beside it, held open for this writer
    // alone until the commit.
    bool OpenForWriting(const char* path);
    // Writes the last bytes to the temporary file, flushes them to the disk and puts the file in
    // place of the target in one step. With a backup path the old target, when there is one,
    // becomes that backup: it is linked (or copied) there whole before the replacing step, so
    // at every moment the target is whole, old or new; once the new file is in place the backup
    // is deleted.
    bool Commit(const char* lpBackupPath = nullptr);

private:
    static constexpr size_t READ_BLOCK_SIZE = 1u << 20;
    size_t Buffered() const             { return m_nEnd - m_nPos; }
    bool ReadAcrossBlocks(void* lpDest, size_t size);
    const uint8_t* TakeAcrossBlocks(size_t size);
    // Moves the unread bytes to the front of the buffer and fills it from the file, growing it
    // to hold at least size bytes; false (the stream damaged) when the file fails.
    bool Refill(size_t size);
    // Appends what does not fit the room left: a stream in memory grows (a piece doubles its
    // buffer); a file's writer fills its buffer, hands it over and goes on in the next.
    void WriteAcross(const void* lpSrc, size_t size);
    // Hands the buffered bytes over to be appended to the temporary file; m_Bytes is then the
    // writer's spare buffer (or empty), no room taken yet.
    void WriteOut();
    // Starts a piece of WriteInPieces in the buffer the stream holds.
    void StartPiece(int version);
    void DropTemp();

    std::vector<uint8_t> m_Bytes;       // written bytes not yet out; read: the buffered block
    size_t               m_nPos     = 0;
    size_t               m_nEnd     = 0;        // end of the bytes written, or to read, in m_Bytes
    size_t               m_nRoom    = 0;        // a file's writer: bytes of m_Bytes after m_nEnd
    size_t               m_nUnread  = 0;        // bytes of the source file not yet in m_Bytes
    void*                m_hSource  = nullptr;
    bool                 m_bDamaged = false;
    bool                 m_bReadFailed = false;
    bool                 m_bPiece   = false;    // fills its buffer in place, growing it when full
    int                  m_nVersion = 0;
    std::string          m_strPath;     // target of a write
    std::string          m_strTemp;     // temporary file beside it
    void*                m_hTemp    = nullptr;
    std::unique_ptr<cFileWriter> m_lpWriter;    // from the first full buffer on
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
