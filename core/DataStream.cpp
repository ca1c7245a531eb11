// Memory-backed data streams and the safe file replacement they are written with.
#include "core/DataStream.h"
#include "core/Path.h"
#include <windows.h>
#include <cstring>

cDataStream::cDataStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

cDataStream::~cDataStream()
{
    if (m_fpTemp) {                     // abandoned write: the old file stays
        fclose(m_fpTemp);
        DeleteFileA(m_strTemp.c_str());
    }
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

void cDataStream::Write(const void* lpSrc, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(lpSrc);
    m_Bytes.insert(m_Bytes.end(), p, p + size);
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
    char dir[MAX_PATH];
    if (!path || !path[0] || strlen(path) >= MAX_PATH) return false;
    strcpy(dir, path);
    GetDirectoryPart(dir);
    char temp[MAX_PATH];
    if (!GetTempFileNameA(dir[0] ? dir : ".", "vnd", 0, temp)) return false;
    m_fpTemp = fopen(temp, "wb");
    if (!m_fpTemp) {
        DeleteFileA(temp);
        return false;
    }
    m_strPath = path;
    m_strTemp = temp;
    return true;
}

bool cDataStream::Commit()
{
    if (!m_fpTemp) return false;
    bool ok = fwrite(m_Bytes.data(), 1, m_Bytes.size(), m_fpTemp) == m_Bytes.size();
    ok = fflush(m_fpTemp) == 0 && ok;
    ok = fclose(m_fpTemp) == 0 && ok;
    m_fpTemp = nullptr;
    if (ok)
        ok = MoveFileExA(m_strTemp.c_str(), m_strPath.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) DeleteFileA(m_strTemp.c_str());
    return ok;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    FILE* fp = fopen(path, "rb");
    if (!fp) return false;
    bool ok = fseek(fp, 0, SEEK_END) == 0;
    long size = ok ? ftell(fp) : -1;
    ok = ok && size >= 0 && (size_t)size <= MAX_DATA_FILE_SIZE && fseek(fp, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize((size_t)size);
        ok = fread(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    }
    fclose(fp);
    if (!ok) bytes.clear();
    return ok;
}

bool WriteFileReplacing(const char* path, const void* lpData, size_t size)
{
    cDataStream stream;
    if (!stream.OpenForWriting(path)) return false;
    stream.Write(lpData, size);
    return stream.Commit();
}
