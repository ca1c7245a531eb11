// samplegen: writes the sample project into the folder named on the command line.
#include "tools/samplegen/SampleProject.h"
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: samplegen <folder>\n");
        return 2;
    }
    std::string error;
    if (!WriteSampleProject(argv[1], error)) {
        std::fprintf(stderr, "samplegen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
