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

// The file of an 8-bit bitmap of the pixels given in the order the file stores its rows (the
// bottom row first), each row padded to 4 bytes, whose colour table entry i is (i, i, i). Its bits
// per pixel may be named otherwise, for a header that lies.
inline std::vector<uint8_t> BitmapBytes(int width, int height, const std::vector<uint8_t>& pixels, int bits = 8)
{
    int stride = (width + 3) & ~3;
    std::vector<uint8_t> b(1078 + (size_t)stride * height, 0);
    auto put32 = [&](size_t at, uint32_t v) { for (int k = 0; k < 4; ++k) b[at + k] = (uint8_t)(v >> (8 * k)); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, (uint32_t)b.size());
    put32(10, 1078);
    put32(14, 40);
    put32(18, (uint32_t)width);
    put32(22, (uint32_t)height);
    b[26] = 1;
    b[28] = (uint8_t)bits;
    for (int i = 0; i < 256; ++i) b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = (uint8_t)i;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b[1078 + (size_t)y * stride + x] = pixels[(size_t)y * width + x];
    return b;
}

inline bool ByteWriter::SaveTo(const char* path) const
{
    FILE* fp = fopen(path, "wb");
    if (!fp) return false;
    bool ok = fwrite(m_Bytes.data(), 1, m_Bytes.size(), fp) == m_Bytes.size();
    return fclose(fp) == 0 && ok;
}
