// Mutation checks of the readers: a valid file of each kind the programs read is changed in a
// fixed-seed stream of ways (bit flips, bytes set to 0, 0x7F, 0x80 or 0xFF, 32-bit fields set
// huge, data versions above and below, truncations, insertions, appended bytes) and read in this
// process by the program's own reader. Every read must end, must allocate no more than a bound,
// must never reach a guarded index, and must give either the file (read whole, and for records
// written again and read back to the same bytes) or a refusal; a library that counts its memory
// (Vox.dll) must hold none of it once the file is closed.
//
// The mutationcheck tool runs this at any count and seed; the mutation tests run each reader at
// a fixed seed. Both count allocations through the allocation meter, which each program
// compiles in (AllocationMeter.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a read gave.
enum class ReadResult {
    WHOLE,          // the file was read whole
    REFUSED,        // the reader refused it
    UNSTABLE,       // read as whole, but written again it does not read back the same
};

struct MutationReader {
    const char* lpName;
    bool        bVersioned;     // begins with a data version word
    bool        bTakesAll;      // used as read whatever it holds, its values brought into range
    // The valid file the mutations start from; false when it cannot be made.
    std::function<bool(std::vector<uint8_t>&)> make;
    // Reads the bytes with the program's reader (through a file where the reader takes a path).
    std::function<ReadResult(const std::vector<uint8_t>&)> read;
    // The bytes that a library of the reader still holds after a read, where the library tells
    // them: none may remain once the file is closed or refused.
    std::function<size_t()> heldAfterRead;
};

// Where the valid files come from: the generated sample project (data files, pictures, sounds,
// music) and an OGG file; the rest is written by the programs' own writers.
struct MutationSources {
    std::string strSample;      // the sample project folder
    std::string strOgg;         // an OGG file
};

// The table of the readers; nothing is read before a reader's make or read is called.
std::vector<MutationReader> MakeMutationReaders(const MutationSources& sources);
// Before the first read: loads the sample's database and common palette for the record checks
// and makes the work folder of the readers that take a path in the current folder, where the
// report log goes too. Message boxes are answered, not shown.
void PrepareMutationChecks(const MutationSources& sources);

// A deterministic stream of mutations of one valid file.
class cMutator {
public:
    cMutator(uint32_t seed, bool bVersioned) : m_nState(seed * 0x9E3779B97F4A7C15ull + 1), m_bVersioned(bVersioned) {}
    // The next mutation of the valid file, and what it did in lpWhat.
    std::vector<uint8_t> Next(const std::vector<uint8_t>& valid, std::string* lpWhat);

private:
    uint32_t Random(uint32_t bound);
    uint64_t m_nState;
    bool     m_bVersioned;
};

struct MutationFault {
    int         nIndex;         // the mutation's place in the stream
    std::string strMutation;    // what it changed
    std::string strProblem;
};

struct MutationFigures {
    int    nReads = 0;
    int    nWhole = 0;
    int    nRefused = 0;
    size_t nPeakBytes = 0;      // the most any one read held allocated at once
    std::vector<MutationFault> vFaults;
};

// The allocation bound of a reader: what its largest legitimate content needs, for the file size.
size_t MutationAllocationBound(const MutationReader& reader, size_t fileSize);

// Reads count mutations of the valid file made by a mutator of the seed (and the valid file
// itself first, which must read whole).
MutationFigures RunMutations(const MutationReader& reader, const std::vector<uint8_t>& valid, uint32_t seed, int count);

// The allocation meter of the program: bytes currently allocated through operator new, and the
// most held at once since the last reset.
size_t AllocatedBytes();
size_t PeakAllocatedBytes();
void   ResetPeakAllocatedBytes();
