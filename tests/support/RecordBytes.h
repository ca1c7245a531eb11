// Records read from and written to memory in the record file layout (version word first), for
// fixtures built with ByteWriter.
#pragma once
#include "core/DataStream.h"
#include "model/DataVersion.h"
#include <cstdint>
#include <vector>

template<class T>
bool ReadRecordBytes(T& record, const std::vector<uint8_t>& bytes)
{
    cDataStream stream(bytes);
    uint32_t version = 0;
    stream.ReadU32(version);
    stream.SetVersion((int)version);
    return record.Read(stream) && stream.Good() && stream.Remaining() == 0;
}

template<class T>
std::vector<uint8_t> WriteRecordBytes(T& record)
{
    cDataStream stream;
    stream.SetVersion(DATA_VERSION);
    stream.WriteU32(DATA_VERSION);
    record.Write(stream);
    return stream.Bytes();
}
