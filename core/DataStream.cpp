// Memory-backed data streams and the safe file replacement they are written with.
#include "core/DataStream.h"
#include "core/Path.h"
#include <windows.h>
#include <algorithm>
#include <cstring>

namespace {

// Temporary files of the writers are named "~vnXXXX.tmp" in the folder of their target.
const char TEMP_PREFIX[] = "~vn";
const char TEMP_PATTERN[] = "~vn*.tmp";
const DWORD WRITE_CHUNK = 16u << 20;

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
    if (!GetTempFileNameA(folder.empty() ? "." : folder.c_str(), TEMP_PREFIX, 0, temp)) return false;
    name = temp;
    return true;
}

bool IsExistingFile(const char* path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The old target under the backup's name, whole: a second link to the same file when the file
// system allows it, else a copy; either goes to a temporary name first.
bool MakeBackup(const char* target, const char* backup)
{
    std::string folder = FolderOf(backup), temp;
    RemoveLeftoverTempFiles(folder.c_str());
    if (!MakeTempName(folder, temp)) return false;
    DeleteFileA(temp.c_str());
    bool made = CreateHardLinkA(temp.c_str(), target, nullptr) || CopyFileA(target, temp.c_str(), FALSE);
    if (made && MoveFileExA(temp.c_str(), backup, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DeleteFileA(temp.c_str());
    return false;
}

} // namespace

cDataStream::cDataStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

cDataStream::~cDataStream()
{
    DropTemp();                         // an abandoned write: the old file stays
}

void cDataStream::DropTemp()
{
    if (!m_hTemp) return;
    CloseHandle((HANDLE)m_hTemp);
    m_hTemp = nullptr;
    DeleteFileA(m_strTemp.c_str());
}

bool cDataStream::Read(void* lpDest, size_t size)
{
    if (m_bDamaged || size > Remaining()) {
        m_bDamaged = true;
        memset(lpDest, 0, size);
        return false;
    }
    if (size) memcpy(lpDest, m_Bytes.data() + m_nPos, size);
    m_nPos += size;
    return true;
}

bool cDataStream::ReadCount(uint32_t& count, size_t minElementSize)
{
    if (!ReadU32(count)) return false;
    if (minElementSize && count > Remaining() / minElementSize) {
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
    m_Bytes.reserve(WRITE_BUFFER_SIZE + 4096);
    return true;
}

void cDataStream::WriteOut()
{
    HANDLE h = (HANDLE)m_hTemp;
    for (size_t at = 0; !m_bWriteFailed && at < m_Bytes.size();) {
        DWORD chunk = (DWORD)std::min<size_t>(m_Bytes.size() - at, WRITE_CHUNK), written = 0;
        m_bWriteFailed = !WriteFile(h, m_Bytes.data() + at, chunk, &written, nullptr) || written != chunk;
        at += chunk;
    }
    m_Bytes.clear();
}

bool cDataStream::Commit(const char* lpBackupPath)
{
    if (!m_hTemp) return false;
    WriteOut();
    HANDLE h = (HANDLE)m_hTemp;
    bool ok = !m_bWriteFailed;
    ok = ok && FlushFileBuffers(h);
    ok = CloseHandle(h) && ok;
    m_hTemp = nullptr;
    if (ok && lpBackupPath && IsExistingFile(m_strPath.c_str())) ok = MakeBackup(m_strPath.c_str(), lpBackupPath);
    if (ok)
        ok = MoveFileExA(m_strTemp.c_str(), m_strPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) DeleteFileA(m_strTemp.c_str());
    return ok;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, FileLoad* lpStatus)
{
    bytes.clear();
    FileLoad status = FileLoad::UNREADABLE;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            status = FileLoad::MISSING;
    } else {
        LARGE_INTEGER size;
        if (GetFileSizeEx(h, &size) && size.QuadPart >= 0 && (unsigned long long)size.QuadPart <= MAX_DATA_FILE_SIZE) {
            bytes.resize((size_t)size.QuadPart);
            size_t at = 0;
            DWORD read = 1;
            while (at < bytes.size() && read) {
                DWORD chunk = (DWORD)std::min<size_t>(bytes.size() - at, WRITE_CHUNK);
                if (!ReadFile(h, bytes.data() + at, chunk, &read, nullptr)) break;
                at += read;
            }
            if (at == bytes.size()) status = FileLoad::OK;
        }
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
    std::string base = folder ? folder : "";
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((base + TEMP_PATTERN).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((base + fd.cFileName).c_str());
    } while (FindNextFileA(h, &fd));
    FindClose(h);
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
