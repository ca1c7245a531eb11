// The editor's start on a copy of the sample project: what it completes from default\.
#include "tests/editor/app/EditorTest.h"

namespace {

const char STAGE1[] = "data\\stg4\\Stage1.stg4_616";

using EditorStart = EditorSession;

} // namespace

// The template of new stages is copied from default\ when data\ has none; one of data\'s own is
// kept as it is.
TEST_F(EditorStart, TheTemplateStageIsCopiedFromDefaultWhenDataHasNone)
{
    const char data[] = "data\\stg4\\Default.stg4_616";
    ASSERT_TRUE(DeleteFileA(data));
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadFileBytes(data), ReadFileBytes("default\\stg4\\Default.stg4_616"));
    Quit();
    ASSERT_TRUE(CopyFileA(STAGE1, data, FALSE));
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadFileBytes(data), ReadFileBytes(STAGE1));
}
