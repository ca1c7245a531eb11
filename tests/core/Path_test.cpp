/*
 * Feeds literal paths and texts to the path, Shift-JIS and file-dialog helpers and compares the
 * complete results. Cases that search, list or resolve paths first make a TestFolder and then use
 * relative names, so they rely on it being the current directory. Helpers that exist for both char
 * buffers and std::string are held to the same answers. The double-byte cases prove something only
 * while the compiler stores these literals as Shift-JIS bytes.
 */
#include "core/FileDialog.h"
#include "core/Path.h"
#include "core/SjisText.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <algorithm>

// The folder part keeps its closing backslash, and the name is what follows it. For "bmp\ソ" the
// bytes are 62 6D 70 5C 83 5C: a plain search for the last 5C would stop at the sixth byte and
// leave an empty name, while the right cut comes after the fourth.
TEST(Path, NameAndFolderNeverSplitADoubleByteCharacter)
{
    // The second bytes of ソ (83 5C) and 表 (95 5C) are backslashes.
    struct Case { const char* path; const char* name; const char* folder; } cases[] = {
        { "bmp\\ソ", "ソ", "bmp\\" },
        { "bmp\\表.bmp", "表.bmp", "bmp\\" },
        { "ソ\\表", "表", "ソ\\" },
        { "表", "表", "" },
        { "a.bmp", "a.bmp", "" },
        { "bmp\\a.bmp", "a.bmp", "bmp\\" },
        { "data\\stg4\\", "", "data\\stg4\\" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        char name[MAX_PATH], folder[MAX_PATH];
        // Both functions shorten their argument in place, so each needs its own copy of the path.
        strcpy(name, c.path);
        strcpy(folder, c.path);
        GetFileNamePart(name);
        GetDirectoryPart(folder);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(folder, c.folder);
        std::string sname = c.path, sfolder = c.path;
        GetFileNamePart(sname);
        GetDirectoryPart(sfolder);
        EXPECT_EQ(sname, c.name);
        EXPECT_EQ(sfolder, c.folder);
    }
}

TEST(Path, Extensions)
{
    char out[MAX_PATH];
    // Without a dot the answer is false, yet the target still receives the unchanged path.
    EXPECT_FALSE(ChangeExtension(out, "bmp\\noext", "bmp"));
    EXPECT_STREQ(out, "bmp\\noext");
    EXPECT_TRUE(ChangeExtension(out, "my.folder\\file", "txt"));     // the last dot of the whole path
    EXPECT_STREQ(out, "my.txt");
    // Everything after the last dot counts as the extension, so "stg4_616" is replaced as a whole,
    // version number included.
    EXPECT_TRUE(ChangeExtension(out, "a\\b.stg4_616", "stg4"));
    EXPECT_STREQ(out, "a\\b.stg4");
    // A null extension takes the dot away too, rather than leaving "b." behind.
    EXPECT_TRUE(ChangeExtension(out, "a\\b.mid", nullptr));
    EXPECT_STREQ(out, "a\\b");

    std::string s = "song.MID";
    EXPECT_TRUE(GetExtension(s, "song.MID"));
    EXPECT_EQ(s, "MID");
    // The comparison respects case: "MID" is not "mid".
    EXPECT_FALSE(HasExtension("song.MID", "mid"));
    EXPECT_TRUE(HasExtension("song.mid", "mid"));
    EXPECT_FALSE(HasExtension("song", "mid"));
    std::string r = "x\\y.ogg";
    EXPECT_TRUE(RemoveExtension(r));
    EXPECT_EQ(r, "x\\y");

    // The buffer forms: the same answers, and an empty target where there is no dot.
    char ext[MAX_PATH] = "stale";
    EXPECT_TRUE(GetExtension(ext, "bgm\\song.ogg"));
    EXPECT_STREQ(ext, "ogg");
    EXPECT_FALSE(GetExtension(ext, "bgm\\song"));
    EXPECT_STREQ(ext, "");
    char path[MAX_PATH] = "x\\y.ogg";
    EXPECT_TRUE(RemoveExtension(path));
    EXPECT_STREQ(path, "x\\y");
    // The first call left no dot, so a repeated call reports false and changes nothing.
    EXPECT_FALSE(RemoveExtension(path));
    EXPECT_STREQ(path, "x\\y");
}

TEST(Path, NewestVersionFile)
{
    TestFolder folder;
    CreateDirectoryA("stg4", nullptr);
    std::string found;
    EXPECT_FALSE(FindNewestVersionFile(found, "stg4\\Stage.stg4", "stg4"));
    WriteFileText("stg4\\Stage.stg4_500", "");
    WriteFileText("stg4\\Stage.stg4_616", "");
    WriteFileText("stg4\\Other.stg4_999", "");
    // The version in the given path sets no limit: asked with 500, the search finds 616.
    // Other.stg4_999 has a higher number but another name before the dot, so it must not win.
    EXPECT_TRUE(FindNewestVersionFile(found, "stg4\\Stage.stg4_500", "stg4"));
    EXPECT_EQ(found, "stg4\\Stage.stg4_616");
    WriteFileText("stg4\\Stage_007", "");
    // With both dotted versions gone, only Stage_007 can answer for the name Stage.
    DeleteFileA("stg4\\Stage.stg4_616");
    DeleteFileA("stg4\\Stage.stg4_500");
    EXPECT_TRUE(FindNewestVersionFile(found, "stg4\\Stage", "stg4"));   // no dot: the path itself
    EXPECT_EQ(found, "stg4\\Stage_007");
}

TEST(Path, RelativeAndFullForms)
{
    TestFolder folder;
    CreateDirectoryA("bmp", nullptr);
    std::string full = "bmp\\a.bmp";
    EXPECT_TRUE(MakeFullPath(full));
    EXPECT_EQ(full, folder.Path() + "\\bmp\\a.bmp");
    // The string still holds the full path made above. The way back yields a leading ".\", not the
    // spelling the test began with.
    EXPECT_TRUE(MakeRelativePath(full));
    EXPECT_EQ(full, ".\\bmp\\a.bmp");
    std::string relative = "wave\\x.wav";
    // A path that is already relative succeeds unchanged, and neither its folder nor its file has
    // to exist.
    EXPECT_TRUE(MakeRelativePath(relative));
    EXPECT_EQ(relative, "wave\\x.wav");
}

TEST(Path, ListFilesOfAFolder)
{
    TestFolder folder;
    CreateDirectoryA("plt4", nullptr);
    WriteFileText("plt4\\a.plt4", "");
    WriteFileText("plt4\\b.plt4", "");
    WriteFileText("plt4\\c.txt", "");
    cVector<std::string> files;
    EXPECT_TRUE(ListFiles(files, "plt4", "plt4"));
    // The order in which a folder lists its files is not guaranteed, so sort before comparing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (cVector<std::string>{ "plt4\\a.plt4", "plt4\\b.plt4" }));
    EXPECT_FALSE(ListFiles(files, "plt4", "bmp"));
    // A folder whose pattern is longer than a path lists nothing.
    EXPECT_FALSE(ListFiles(files, std::string(MAX_PATH, 'x').c_str(), "plt4"));
    // Two failed calls later the list still has its two entries: a failure neither clears it nor
    // adds to it.
    EXPECT_EQ(files.size(), 2u);
}

// None of these paths exists on disk, so the spelling alone decides. "data/../x" would end up
// inside, yet it is refused, because a ".." part is not weighed against the folders before it.
// CONSOLE and COM0 show that a device name has to match as a whole.
TEST(Path, ProjectRelativePathsStayInside)
{
    struct Case { const char* path; bool inside; } cases[] = {
        { "user_data\\story\\Stage1.rkg", true },
        { ".\\data\\stg4\\a.stg4_616", true },
        { "data\\ソ\\表.dat", true },
        { "..\\outside.txt", false },
        { "data\\..\\..\\x", false },
        { "data/../x", false },
        { "C:\\Windows\\x", false },
        { "\\root", false },
        { "//server/share", false },
        { "", false },
        { "a\\\\b", false },
        // Names Windows opens as a device in any folder, whatever their extension.
        { "data\\stg4\\CON.stg4_616", false },
        { "nul", false },
        { "data\\com1.txt", false },
        { "LPT9\\x", false },
        { "data\\CONSOLE.txt", true },
        { "data\\COM0.txt", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The comparison with zero lets any nonzero result count as true.
        EXPECT_EQ(IsProjectRelativePath(c.path) != 0, c.inside);
    }
}

// A relative path of the project's own can still lead out of it through a link on its way.
TEST(Path, APathThroughALinkOutOfTheProjectIsNotInside)
{
    TestFolder folder;
    MakeFolders("outside\\x");
    MakeFolders("project\\data\\x");
    // The project becomes the current folder, which is what the paths are judged against;
    // "outside" stays beside it.
    SetCurrentDirectoryA("project");
    ASSERT_TRUE(MakeFolderLink("data\\out", "..\\outside"));
    struct Case { const char* path; bool inside; } cases[] = {
        { "data\\x", true },
        { "data\\new\\deeper\\file.dat", true },         // not there yet: its nearest folder is
        { "data\\out", false },
        { "data\\out\\file.dat", false },
        { "data\\..\\..\\outside", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ResolvesInsideCurrentFolder(c.path) != 0, c.inside);
    }
    // Letter case and a leading ".\" make no difference to whether two paths are the same.
    EXPECT_TRUE(IsSamePath(".\\data\\x", "data\\X"));
    // Removing the link must leave its target alone, which the surviving folder x in "outside"
    // confirms.
    EXPECT_TRUE(RemoveFolderLink("data\\out"));
    EXPECT_TRUE(FolderExists("..\\outside\\x"));
    // Windows does not remove a folder that is the current directory of a process, so step out of
    // the project before the TestFolder goes.
    SetCurrentDirectoryA("..");
}

// A double-byte character counts once and the line break not at all, so the five bytes of "表a\nb"
// give 3. The text to cut has 1 + 2 + 2 bytes; a limit of 4 falls inside 表, so the cut moves back
// to 3 bytes.
TEST(SjisText, CountsAndCuts)
{
    EXPECT_EQ(CountChars("表a\nb"), 3);
    EXPECT_EQ(CountChars(""), 0);
    EXPECT_TRUE(IsDbcsPair("ソ"));
    EXPECT_FALSE(IsDbcsPair("a"));
    std::string text = "aソ表";
    CutText(text, 4);                  // 4 bytes would split 表
    EXPECT_EQ(text, "aソ");
}

TEST(FileDialog, MultiSelectResults)
{
    cVector<std::string> files;
    // A multiple selection arrives as the folder, then the bare names, each ended by a null, with
    // one more null closing the list; the literal's own terminator supplies that last one. A name
    // starting with a digit from 0 to 7 would need a split literal here, because "\01" reads as a
    // single escape.
    const char three[] = "C:\\proj\\wave\0a.wav\0b.wav\0c.wav\0";
    SplitMultiSelectResult(three, files);
    EXPECT_EQ(files, (cVector<std::string>{ "C:\\proj\\wave\\a.wav", "C:\\proj\\wave\\b.wav",
                                             "C:\\proj\\wave\\c.wav" }));
    cVector<std::string> one;
    // With one file chosen the first string is already the full path and no names follow, so
    // nothing may be joined to it.
    const char single[] = "C:\\proj\\wave\\a.wav\0";
    SplitMultiSelectResult(single, one);
    EXPECT_EQ(one, (cVector<std::string>{ "C:\\proj\\wave\\a.wav" }));
}
