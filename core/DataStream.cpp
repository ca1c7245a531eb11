// Memory-backed data streams and the safe file replacement they are written with.
#include "core/DataStream.h"
#include "core/BufferPool.h"
#include "core/FileHandle.h"
#include "core/ParallelFor.h"
#include "core/Path.h"
#include "core/TempFiles.h"
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// The read block of a closed stream, kept for the next one whatever its size. The pools are
// never destroyed: a stream may close while the process ends.
cBufferPool& ReadBlocks()
{
    static cBufferPool* s_lpPool = new cBufferPool(1, SIZE_MAX);
    return *s_lpPool;
}

// Pieces encoded ahead of the one a file takes next: enough that no processor waits for a free
// buffer while the pieces before go out in order.
const size_t PIECES_AHEAD = 16;
// The pieces' buffers, kept for the next file (unless a piece made one larger than 4 MB); one
// file at a time is written in pieces.
cBufferPool& PieceBuffers()
{
    static cBufferPool* s_lpPool = new cBufferPool(PIECES_AHEAD, 4u << 20);
    return *s_lpPool;
}
std::mutex s_PiecesLock;

std::string FolderOf(const char* path)
{
    std::string folder = path;
    GetDirectoryPart(folder);
    return folder;
}

// A new temporary file name in the folder ("" is the current folder).
bool MakeTempName(const std::string& folder, std::string& name)
{
    char temp[MAX_PATH];
    if (!GetTempFileNameA(folder.empty() ? "." : folder.c_str(), TEMP_FILE_PREFIX, 0, temp)) return false;
    name = temp;
    return true;
}

bool IsExistingFile(const char* path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// A second name for a file, made under a new temporary name in the folder; false when the file
// system does not allow it (or there is no such file).
bool LinkUnderTempName(const std::string& folder, const char* file, std::string& temp)
{
    if (!MakeTempName(folder, temp)) return false;
    DeleteFileA(temp.c_str());
    return CreateHardLinkA(temp.c_str(), file, nullptr) != 0;
}

// The old target under the backup's name, whole: a second link to the same file when the file
// system allows it, else a copy; either goes to a temporary name first. The backup it replaces
// keeps a temporary name of its own (former, empty when it could not) for the caller to delete
// once the new file is in place: freeing a large file in the replacing step would hold the save
// up for tens of milliseconds.
bool MakeBackup(const char* target, const char* backup, std::string& former)
{
    std::string folder = FolderOf(backup), temp;
    RemoveLeftoverTempFiles(folder.c_str());
    bool made = LinkUnderTempName(folder, target, temp) || (!temp.empty() && CopyFileA(target, temp.c_str(), FALSE));
    if (!made || !IsExistingFile(backup) || !LinkUnderTempName(folder, backup, former)) former.clear();
    if (made && MoveFileExA(temp.c_str(), backup, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (!former.empty()) DeleteFileA(former.c_str());
    former.clear();
    if (!temp.empty()) DeleteFileA(temp.c_str());
    return false;
}

// The new file is in place: the backup has done its part. It goes aside under a temporary name
// at once (a save right after this one makes a backup of the same name) and is freed later.
void DropBackup(const char* backup)
{
    std::string aside;
    if (MakeTempName(FolderOf(backup), aside) && MoveFileExA(backup, aside.c_str(), MOVEFILE_REPLACE_EXISTING)) DeleteFileLater(aside);
    else DeleteFileA(backup);
}

// Opens a file to be read whole and takes its size; INVALID_HANDLE_VALUE with the reason in
// status (MISSING or UNREADABLE) when it cannot be opened or is over the size limit.
HANDLE OpenWholeFile(const char* path, size_t& size, FileLoad& status)
{
    status = FileLoad::UNREADABLE;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            status = FileLoad::MISSING;
        return h;
    }
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(h, &fileSize) || fileSize.QuadPart < 0 || (unsigned long long)fileSize.QuadPart > MAX_DATA_FILE_SIZE) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    size = (size_t)fileSize.QuadPart;
    status = FileLoad::OK;
    return h;
}

} // namespace

cDataStream::cDataStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)), m_nEnd(m_Bytes.size()) {}

cDataStream::~cDataStream()
{
    DropTemp();                         // an abandoned write: the old file stays
    if (!m_hSource) return;
    CloseHandle((HANDLE)m_hSource);
    ReadBlocks().Keep(m_Bytes);
}

bool cDataStream::OpenForReading(const char* path, FileLoad* lpStatus)
{
    FileLoad status;
    size_t size = 0;
    HANDLE h = OpenWholeFile(path, size, status);
    if (lpStatus) *lpStatus = status;
    if (h == INVALID_HANDLE_VALUE) return false;
    m_hSource = h;
    m_nUnread = size;
    m_Bytes = ReadBlocks().Take();
    m_Bytes.resize(std::min(size, READ_BLOCK_SIZE));
    m_nPos = m_nEnd = 0;
    return true;
}

bool cDataStream::Refill(size_t size)
{
    memmove(m_Bytes.data(), m_Bytes.data() + m_nPos, Buffered());
    m_nEnd -= m_nPos;
    m_nPos = 0;
    if (m_Bytes.size() < size) m_Bytes.resize(size);
    size_t want = std::min(m_Bytes.size() - m_nEnd, m_nUnread);
    size_t got = ReadFromHandle((HANDLE)m_hSource, m_Bytes.data() + m_nEnd, want);
    m_nEnd += got;
    m_nUnread -= got;
    if (got == want) return true;
    m_bReadFailed = m_bDamaged = true;
    return false;
}

void cDataStream::DropTemp()
{
    if (!m_hTemp) return;
    m_lpWriter.reset();                 // waits for the buffers handed over
    CloseHandle((HANDLE)m_hTemp);
    m_hTemp = nullptr;
    DeleteFileA(m_strTemp.c_str());
}

bool cDataStream::ReadAcrossBlocks(void* lpDest, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(lpDest);
    if (!m_bDamaged && size <= Remaining()) {
        for (;;) {
            size_t part = std::min(size, Buffered());
            if (part) memcpy(out, m_Bytes.data() + m_nPos, part);
            m_nPos += part;
            out += part;
            size -= part;
            if (!size) return true;
            if (!Refill(0)) break;
        }
    }
    m_bDamaged = true;
    memset(out, 0, size);
    return false;
}

const uint8_t* cDataStream::TakeAcrossBlocks(size_t size)
{
    if (m_bDamaged || size > Remaining() || !Refill(size)) {
        m_bDamaged = true;
        return nullptr;
    }
    return Take(size);
}

bool cDataStream::ReadCount(uint32_t& count, size_t minElementSize)
{
    if (!ReadU32(count)) return false;
    // A product, not a quotient: this runs for every list of every record, and a count of 32
    // bits times an element size cannot overflow 64 bits.
    if ((unsigned long long)count * minElementSize > Remaining()) {
        m_bDamaged = true;
        count = 0;
        return false;
    }
    return true;
}

bool cDataStream::OpenForWriting(const char* path)
{
    if (!path || !path[0] || strlen(path) >= MAX_PATH) return false;
    std::string folder = FolderOf(path);
    RemoveLeftoverTempFiles(folder.c_str());
    std::string temp;
    if (!MakeTempName(folder, temp)) return false;
    // Nobody else may open or delete the file while it is written.
    HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp.c_str());
        return false;
    }
    m_hTemp = h;
    m_strPath = path;
    m_strTemp = temp;
    m_Bytes = cFileWriter::TakeSpare();
    m_Bytes.resize(WRITE_BUFFER_SIZE);
    m_nEnd = 0;
    m_nRoom = WRITE_BUFFER_SIZE;
    return true;
}

void cDataStream::WriteAcross(const void* lpSrc, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(lpSrc);
    if (m_bPiece) {
        m_Bytes.resize(std::max(2 * m_Bytes.size(), m_nEnd + size));
        m_nRoom = m_Bytes.size() - m_nEnd;
        return Write(lpSrc, size);
    }
    if (!m_hTemp) {
        m_Bytes.insert(m_Bytes.end(), p, p + size);
        m_nEnd = m_Bytes.size();
        return;
    }
    for (;;) {
        size_t part = std::min(size, m_nRoom);
        memcpy(m_Bytes.data() + m_nEnd, p, part);
        m_nEnd += part;
        m_nRoom -= part;
        p += part;
        size -= part;
        if (!size) return;
        WriteOut();
        // A buffer back from the writer still has its size (and the bytes it held): sizing it
        // again costs nothing.
        m_Bytes.resize(WRITE_BUFFER_SIZE);
        m_nRoom = WRITE_BUFFER_SIZE;
    }
}

void cDataStream::WriteOut()
{
    if (!m_lpWriter) m_lpWriter.reset(new cFileWriter(m_hTemp));
    m_Bytes.resize(m_nEnd);
    m_lpWriter->Hand(m_Bytes);
    m_nEnd = m_nRoom = 0;
}

void cDataStream::StartPiece(int version)
{
    m_bPiece = true;
    m_nVersion = version;
    if (m_Bytes.empty()) m_Bytes.resize(WRITE_BUFFER_SIZE / 4);
    m_nEnd = 0;
    m_nRoom = m_Bytes.size();
}

// Piece p is encoded in buffer p % PIECES_AHEAD once piece p - PIECES_AHEAD was copied out of
// it. Each piece done is appended to the file's buffers by the thread that finds it next in
// order: the one that finished the piece before it, or else its own, so that no thread waits for
// another to take its piece. The copy costs far less than the writes it feeds. The threads meet
// through atomics alone: under Wine a lock or an event that makes a thread wait is a call to the
// Wine server, which would cost more than a piece.
void cDataStream::WriteInPieces(size_t count, const std::function<void(size_t, size_t, cDataStream&)>& encode)
{
    std::unique_lock<std::mutex> only(s_PiecesLock, std::defer_lock);
    if (!m_hTemp || count <= PARALLEL_PIECE || !only.try_lock()) return encode(0, count, *this);
    size_t pieces = (count + PARALLEL_PIECE - 1) / PARALLEL_PIECE;
    std::unique_ptr<cDataStream[]> buffers(new cDataStream[PIECES_AHEAD]);
    for (size_t i = 0; i < PIECES_AHEAD; ++i) buffers[i].m_Bytes = PieceBuffers().Take();
    std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[pieces]);
    for (size_t i = 0; i < pieces; ++i) done[i] = false;
    std::atomic<size_t> next{ 0 };                      // the piece the file takes next
    std::atomic<bool> copying{ false };                 // a thread takes the pieces done from next on
    ParallelFor(count, [&](size_t begin, size_t end) {
        size_t piece = begin / PARALLEL_PIECE;
        for (unsigned tries = 0; piece >= next + PIECES_AHEAD; ++tries) {
            if (tries < 64) SwitchToThread();
            else Sleep(1);
        }
        cDataStream& out = buffers[piece % PIECES_AHEAD];
        out.StartPiece(m_nVersion);
        encode(begin, end, out);
        done[piece] = true;
        // Whoever finds the next piece done takes it; a piece marked done while the thread that
        // copies gives up is found by its second look.
        while (next < pieces && done[next] && !copying.exchange(true)) {
            for (size_t at = next; at < pieces && done[at]; at = ++next) {
                cDataStream& bytes = buffers[at % PIECES_AHEAD];
                Write(bytes.m_Bytes.data(), bytes.m_nEnd);
            }
            copying = false;
        }
    });
    for (size_t i = 0; i < PIECES_AHEAD; ++i) PieceBuffers().Keep(buffers[i].m_Bytes);
}

// A file that never filled a buffer is written here in one piece; a larger one hands its last
// bytes to the writer and waits for them.
bool cDataStream::Commit(const char* lpBackupPath)
{
    if (!m_hTemp) return false;
    HANDLE h = (HANDLE)m_hTemp;
    bool ok;
    if (m_lpWriter) {
        WriteOut();
        ok = m_lpWriter->Finish();
        m_lpWriter.reset();
    } else {
        ok = WriteToHandle(h, m_Bytes.data(), m_nEnd);
    }
    cFileWriter::KeepSpare(m_Bytes);
    m_nEnd = m_nRoom = 0;
    ok = ok && FlushFileBuffers(h);
    ok = CloseHandle(h) && ok;
    m_hTemp = nullptr;
    std::string former;                 // the backup replaced, deleted once the new file is in place
    bool backedUp = false;
    if (ok && lpBackupPath && IsExistingFile(m_strPath.c_str()))
        ok = backedUp = MakeBackup(m_strPath.c_str(), lpBackupPath, former);
    if (ok)
        ok = MoveFileExA(m_strTemp.c_str(), m_strPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) DeleteFileA(m_strTemp.c_str());
    if (!former.empty()) DeleteFileLater(former);
    if (ok && backedUp) DropBackup(lpBackupPath);
    return ok;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, FileLoad* lpStatus)
{
    bytes.clear();
    FileLoad status;
    size_t size = 0;
    HANDLE h = OpenWholeFile(path, size, status);
    if (h != INVALID_HANDLE_VALUE) {
        bytes.resize(size);
        if (ReadFromHandle(h, bytes.data(), size) != size) status = FileLoad::UNREADABLE;
        CloseHandle(h);
    }
    if (status != FileLoad::OK) bytes.clear();
    if (lpStatus) *lpStatus = status;
    return status == FileLoad::OK;
}

bool WriteFileReplacing(const char* path, const void* lpData, size_t size)
{
    cDataStream stream;
    if (!stream.OpenForWriting(path)) return false;
    stream.Write(lpData, size);
    return stream.Commit();
}

void RemoveLeftoverTempFiles(const char* folder)
{
    for (const std::string& path : FindTempFilesIn(folder ? folder : "")) DeleteFileA(path.c_str());
}

bool ReadFileVersion(const char* path, int32_t& version)
{
    version = 0;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD read = 0;
    bool ok = ReadFile(h, &version, 4, &read, nullptr) && read == 4;
    CloseHandle(h);
    if (!ok) version = 0;
    return ok;
}
