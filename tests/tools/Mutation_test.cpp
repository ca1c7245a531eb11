// Every reader of the programs takes a fixed-seed stream of mutations of a valid file of its kind:
// each read ends, stays within its allocation bound, never reaches a guarded index, and gives the
// file or a refusal (tools/MutationCheck.h).
#include "tools/MutationCheck.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <cctype>
#include <cstdlib>

namespace {

const uint32_t SEED = 616;
const int      MUTATIONS = 2000;

MutationSources Sources()
{
    MutationSources sources;
    const char* sample = getenv("VORNELDA_SAMPLE_FOLDER");
    const char* ogg = getenv("VORNELDA_OGG_FILE");
    if (sample) sources.strSample = ToWindowsPath(sample);
    if (ogg) sources.strOgg = ToWindowsPath(ogg);
    return sources;
}

// One work folder for the whole program: the readers' checks keep their database in it.
class MutationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_lpFolder.reset(new TestFolder);
        if (!Sources().strSample.empty()) PrepareMutationChecks(Sources());
    }
    void TearDown() override { m_lpFolder.reset(); }

private:
    std::unique_ptr<TestFolder> m_lpFolder;
};

class ReaderMutations : public ::testing::TestWithParam<size_t> {};

std::string ReaderTestName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name;
    for (const char* p = MakeMutationReaders(MutationSources())[info.param].lpName; *p; ++p)
        if (isalnum((unsigned char)*p)) name += *p;
    return name;
}

} // namespace

TEST_P(ReaderMutations, EveryMutationIsReadWholeOrRefusedWithinItsBounds)
{
    MutationSources sources = Sources();
    if (sources.strSample.empty() || sources.strOgg.empty()) GTEST_SKIP() << "no sample project";
    MutationReader reader = MakeMutationReaders(sources)[GetParam()];
    std::vector<uint8_t> valid;
    ASSERT_TRUE(reader.make(valid));
    MutationFigures figures = RunMutations(reader, valid, SEED, MUTATIONS);
    EXPECT_EQ(figures.nReads, MUTATIONS + 1);
    for (const MutationFault& fault : figures.vFaults)
        ADD_FAILURE() << "mutation " << fault.nIndex << " (" << fault.strMutation << "): " << fault.strProblem;
    // The stream reaches both outcomes: it changes what matters and leaves some files whole.
    if (!reader.bTakesAll) {
        EXPECT_GT(figures.nRefused, 0);
    }
    EXPECT_GT(figures.nWhole, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, ReaderMutations,
                         ::testing::Range<size_t>(0, MakeMutationReaders(MutationSources()).size()), ReaderTestName);

TEST(Mutator, TheStreamDependsOnlyOnItsSeed)
{
    std::vector<uint8_t> valid(64);
    for (size_t i = 0; i < valid.size(); ++i) valid[i] = (uint8_t)i;
    cMutator a(7, true), b(7, true), c(8, true);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        std::string whatA, whatB, whatC;
        std::vector<uint8_t> fromA = a.Next(valid, &whatA);
        EXPECT_EQ(fromA, b.Next(valid, &whatB));
        EXPECT_EQ(whatA, whatB);
        differs = differs || c.Next(valid, &whatC) != fromA;
    }
    EXPECT_TRUE(differs);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new MutationEnvironment);
    return RUN_ALL_TESTS();
}
