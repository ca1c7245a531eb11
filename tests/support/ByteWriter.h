// Builds data files byte by byte for fixtures: old versions and damaged files are written here
// field by field as their writer laid them out.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ByteWriter {
public:
    ByteWriter& U8(uint8_t v)           { return Raw(&v, 1); }
    ByteWriter& S16(int16_t v)          { return Raw(&v, 2); }
    ByteWriter& S32(int32_t v)          { return Raw(&v, 4); }
    ByteWriter& U32(uint32_t v)         { return Raw(&v, 4); }
    ByteWriter& F64(double v)           { return Raw(&v, 8); }
    // A stored string: u32 length+1, then the text and its NUL unless it is empty.
    ByteWriter& Str(const std::string& s)
    {
        U32((uint32_t)s.size() + 1);
        if (!s.empty()) Raw(s.c_str(), s.size() + 1);
        return *this;
    }
    ByteWriter& Raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        m_Bytes.insert(m_Bytes.end(), b, b + n);
        return *this;
    }
    ByteWriter& Append(const std::vector<uint8_t>& bytes) { return Raw(bytes.data(), bytes.size()); }

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    size_t Size() const                 { return m_Bytes.size(); }
    bool SaveTo(const char* path) const;

private:
    std::vector<uint8_t> m_Bytes;
};

inline bool ByteWriter::SaveTo(const char* path) const
{
    FILE* fp = fopen(path, "wb");
    if (!fp) return false;
    bool ok = fwrite(m_Bytes.data(), 1, m_Bytes.size(), fp) == m_Bytes.size();
    return fclose(fp) == 0 && ok;
}
