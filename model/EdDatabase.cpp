// The project database: built-in content, loading with fallbacks and saving the ten lists.
#include "model/EdDatabase.h"
#include "core/Report.h"

namespace {

// Holds the project's ten record lists and fills, loads, saves and counts them. The operations
// reach the lists through ForEachList, which hands each member list to a generic lambda with its
// DatabaseList value; work on one list makes the same walk and skips the others. That value also
// indexes this table, the load results and, through PathOf, the file paths, so the enum, this
// table and ForEachList must keep one order. The assertion below checks only the number of counts,
// not their order.
const int BuiltInCounts[] = { 1, 2, 2, 1, 2, 2, 2, 2, 2, 2 };
static_assert(sizeof(BuiltInCounts) / sizeof(BuiltInCounts[0]) == DATABASE_LIST_COUNT, "one count per list");

// The built-in content of one list: its first records kept, missing ones appended as default.
template<class T>
void FillBuiltIn(cVector<T>& list, DatabaseList which)
{
    list.resize(BuiltInCounts[which]);
}

// Records name entries of every list by index, 0 being "none" or the default: a list keeps that
// entry even when a file holds an empty list. Entry 0 of the effect lists is of kind 0.
template<class T>
void KeepNoneEntry(cVector<T>& list)
{
    if (list.empty()) list.resize(1);
}

template<class T>
void KeepEffectNoneEntry(cVector<T>& list)
{
    // Must come first: it makes sure that list[0] exists before its kind is set.
    KeepNoneEntry(list);
    list[0].m_nKind = 0;
}

// Overloads chosen over the template for the two effect lists. They must stay below
// KeepEffectNoneEntry: its inner call then binds to the plain template, whereas overloads declared
// above it would be picked there and recurse without end.
void KeepNoneEntry(cVector<cEdCharaEffect>& list) { KeepEffectNoneEntry(list); }
void KeepNoneEntry(cVector<cEdScrEffect>& list)   { KeepEffectNoneEntry(list); }

} // namespace

cEdDatabase::cEdDatabase()
{
    SetDefault();
}

// fn is taken by value, so the callers' lambdas pass results out through reference captures.
template<class Fn>
void cEdDatabase::ForEachList(Fn fn)
{
    fn(m_vAnimeSet, DB_ANIME_SET);
    fn(m_vAnime, DB_ANIME);
    fn(m_vBmpCharaExc, DB_BMP_CHARA_EXC);
    fn(m_vSwordType, DB_SWORD_TYPE);
    fn(m_vEffect, DB_EFFECT);
    fn(m_vCharaEffect, DB_CHARA_EFFECT);
    fn(m_vScrEffect, DB_SCR_EFFECT);
    fn(m_vPicture, DB_PICTURE);
    fn(m_vSound, DB_SOUND);
    fn(m_vBgm, DB_BGM);
}

void cEdDatabase::SetDefault()
{
    Clear();
    ForEachList([](auto& list, DatabaseList which) {
        // FillBuiltIn only resizes, so without this clear the edited records at the front would
        // survive a reset.
        list.clear();
        FillBuiltIn(list, which);
    });
    m_vAnime[0].m_strName = "なし";
    // Index 1 exists because the built-in count of DB_ANIME is 2; a smaller count would break this
    // line.
    m_vAnime[1].m_strName = "アクションA";
    FixNoneEntries();
}

bool cEdDatabase::LoadAll()
{
    bool ok = true;
    ForEachList([this, &ok](auto& list, DatabaseList which) {
        // The result is kept per list for GetLoadResult. The two lambdas supply the built-in
        // records and the entry 0 rule for this list's type.
        m_LoadResult[which] = LoadProjectList(list, PathOf(which), [which](auto& l) { FillBuiltIn(l, which); },
                                              [](auto& l) { KeepNoneEntry(l); });
        // A refused file does not end the walk: the remaining lists are still loaded.
        if (m_LoadResult[which].source == FileSource::REFUSED) ok = false;
    });
    return ok;
}

bool cEdDatabase::SaveAll(std::vector<std::string>* lpFailed)
{
    bool ok = true;
    for (int i = 0; i < DATABASE_LIST_COUNT; ++i) {
        const char* path = ProjectPaths[PathOf((DatabaseList)i)];
        // A failure is reported and noted, then the loop goes on, so one unwritable file does not
        // stop the other lists from being saved.
        if (SaveListFile((DatabaseList)i, path)) continue;
        ReportWriteFailure(path);
        if (lpFailed) lpFailed->push_back(path);
        ok = false;
    }
    return ok;
}

bool cEdDatabase::LoadListFile(DatabaseList which, const char* path, FileLoad* lpResult)
{
    bool ok = false;
    ForEachList([&](auto& list, DatabaseList each) {
        if (each != which) return;
        // auto drops the reference, so this is a copy. Loading into it and swapping only after
        // success leaves the live list untouched by a failed read.
        auto loaded = list;
        ok = LoadList(loaded, path, lpResult);
        if (!ok) return;
        KeepNoneEntry(loaded);
        list.swap(loaded);
    });
    return ok;
}

bool cEdDatabase::SaveListFile(DatabaseList which, const char* path)
{
    bool ok = false;
    ForEachList([&](auto& list, DatabaseList each) {
        if (each != which) return;
        // This can change the list in memory too: an empty list gains its entry 0 before it is
        // written.
        KeepNoneEntry(list);
        ok = SaveList(list, path);
    });
    return ok;
}

bool cEdDatabase::WriteListData(DatabaseList which, cDataStream& stream)
{
    ForEachList([&](auto& list, DatabaseList each) {
        if (each != which) return;
        KeepNoneEntry(list);
        list.Write(stream);
    });
    return stream.Good();
}

void cEdDatabase::FixNoneEntries()
{
    ForEachList([](auto& list, DatabaseList) { KeepNoneEntry(list); });
}

int cEdDatabase::GetListCount(DatabaseList which) const
{
    int count = 0;
    // ForEachList is not const, hence the cast; the lambda only reads the count.
    const_cast<cEdDatabase*>(this)->ForEachList([&](auto& list, DatabaseList each) {
        if (each == which) count = list.Count();
    });
    return count;
}

int16_t cEdDatabase::SwordTime(int nSwordType) const
{
    // The unsigned compare also catches negatives: -1 becomes 4294967295 and returns 0.
    if ((uint32_t)nSwordType >= m_vSwordType.size()) return 0;
    int16_t sum = 0;
    for (const cEdSwordPos& pos : m_vSwordType[nSwordType].m_vPos) {
        sum = (int16_t)(sum + pos.m_nTime);
        // Times of 4000, 4000 and 4000 reach 12000 at the third position and return 9999; later
        // positions are not read.
        if (sum >= 9999) return 9999;
    }
    return sum;
}
