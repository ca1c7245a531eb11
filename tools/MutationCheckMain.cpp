// mutationcheck: reads mutations of a valid file of every kind the programs read.
//   mutationcheck [--count N] [--seed S] [--reader NAME] <sample project folder> <OGG file>
// Prints per reader the reads, how many were whole or refused, the most a read held allocated,
// the time per read, and every fault; exit code 1 when a reader has a fault, 2 on a wrong
// command line.
#include "tools/MutationCheck.h"
#include "core/Path.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    int count = 3000;
    uint32_t seed = 1;
    const char* only = nullptr;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--count") == 0 && i + 1 < argc) count = atoi(argv[++i]);
        else if (strcmp(argv[i], "--seed") == 0 && i + 1 < argc) seed = (uint32_t)strtoul(argv[++i], nullptr, 10);
        else if (strcmp(argv[i], "--reader") == 0 && i + 1 < argc) only = argv[++i];
        else paths.push_back(argv[i]);
    }
    if (paths.size() != 2 || count < 0) {
        fprintf(stderr, "使い方: mutationcheck [--count N] [--seed S] [--reader NAME] <サンプルのフォルダ> <OGGファイル>\n");
        return 2;
    }
    MutationSources sources;
    char full[MAX_PATH];
    for (int i = 0; i < 2; ++i) {
        if (!GetFullPathNameA(paths[i], sizeof(full), full, nullptr)) return 2;
        (i == 0 ? sources.strSample : sources.strOgg) = full;
    }
    // The work folder: a fresh folder of the temporary folder, removed afterwards.
    char temp[MAX_PATH], folder[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    snprintf(folder, sizeof(folder), "%smutationcheck_%lu", temp, GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);
    SetCurrentDirectoryA(folder);
    PrepareMutationChecks(sources);

    int faults = 0;
    printf("%-20s %8s %8s %8s %10s %10s\n", "reader", "reads", "whole", "refused", "peak MB", "ms/read");
    for (const MutationReader& reader : MakeMutationReaders(sources)) {
        if (only && strcmp(only, reader.lpName) != 0) continue;
        std::vector<uint8_t> valid;
        if (!reader.make(valid)) {
            printf("%-20s the valid file cannot be made\n", reader.lpName);
            ++faults;
            continue;
        }
        DWORD start = GetTickCount();
        MutationFigures figures = RunMutations(reader, valid, seed, count);
        DWORD ms = GetTickCount() - start;
        printf("%-20s %8d %8d %8d %10.1f %10.3f\n", reader.lpName, figures.nReads, figures.nWhole, figures.nRefused,
               figures.nPeakBytes / 1048576.0, figures.nReads ? (double)ms / figures.nReads : 0.0);
        for (const MutationFault& fault : figures.vFaults)
            printf("    mutation %d (%s): %s\n", fault.nIndex, fault.strMutation.c_str(), fault.strProblem.c_str());
        faults += (int)figures.vFaults.size();
        fflush(stdout);
    }
    SetCurrentDirectoryA(temp);
    SHFILEOPSTRUCTA remove = {};
    std::string from = std::string(folder) + '\0';
    remove.wFunc = FO_DELETE;
    remove.pFrom = from.c_str();
    remove.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&remove);
    return faults ? 1 : 0;
}
