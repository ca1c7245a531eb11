// Appends a large file's buffers on a thread of its own, so that whoever fills the next buffer
// does not wait for the disk, and flushes what it wrote to the disk every few megabytes, so that
// the flush that completes the file finds little left to write. One lasting thread serves every
// file of the process, each file's buffers in the order they were handed over. The buffers it
// has written are kept for the next ones to fill: the first touch of fresh memory costs more
// than writing a buffer out (under Wine about 7 ms a megabyte).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The size of the buffers a file is written in.
const size_t WRITE_BUFFER_SIZE = 1u << 20;

// Deletes a file on the writer thread (here when it could not be started): freeing a large file
// costs tens of milliseconds, which whoever gave it up need not wait for.
void DeleteFileLater(const std::string& path);

class cFileWriter {
public:
    explicit cFileWriter(void* hFile) : m_hFile(hFile) {}
    ~cFileWriter()                      { Finish(); }   // the handle stays the caller's
    cFileWriter(const cFileWriter&) = delete;
    cFileWriter& operator=(const cFileWriter&) = delete;

    // Hands the bytes over to be appended to the file and gives back a buffer to fill next (see
    // TakeSpare); waits while too many buffers are still to be written.
    void Hand(std::vector<uint8_t>& bytes);
    // A buffer that went out before, as it was written (its size and bytes kept, so that it is
    // not cleared again), when one is kept, else an empty one.
    static std::vector<uint8_t> TakeSpare();
    // Keeps a buffer for a later TakeSpare (a few of them, of a buffer's size; any other
    // is freed); bytes is left empty.
    static void KeepSpare(std::vector<uint8_t>& bytes);
    // Waits until every buffer handed over is written; false when a write or a flush failed
    // (the buffers after a failure are dropped).
    bool Finish();

private:
    friend class cWriterThread;
    void*                             m_hFile;
    // Guarded by the writer thread's lock.
    unsigned                          m_nInFlight = 0;
    bool                              m_bFailed = false;
    // The writer thread's own.
    size_t                            m_nUnflushed = 0;
};
