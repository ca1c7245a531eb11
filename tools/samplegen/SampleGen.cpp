// samplegen: writes the sample project, or with --tour the tour project, into the folder named on
// the command line.
#include "tools/samplegen/SampleProject.h"
#include "tools/samplegen/TourProject.h"
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool tour = argc == 3 && std::strcmp(argv[1], "--tour") == 0;
    if (argc != 2 && !tour) {
        std::fprintf(stderr, "usage: samplegen [--tour] <folder>\n");
        return 2;
    }
    std::string error;
    if (!(tour ? WriteTourProject(argv[2], error) : WriteSampleProject(argv[1], error))) {
        std::fprintf(stderr, "samplegen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
