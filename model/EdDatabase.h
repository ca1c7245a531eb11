// The project database: the ten lists that characters, commands and the system settings name by
// index, each kept in its own list file in data\database\.
#pragma once
#include "model/EdAnime.h"
#include "model/EdCharaEffect.h"
#include "model/EdMediaEntry.h"
#include "model/EdSwordType.h"
#include "model/ProjectFiles.h"
#include <string>

// The lists in their order of loading and saving.
enum DatabaseList {
    DB_ANIME_SET, DB_ANIME, DB_BMP_CHARA_EXC, DB_SWORD_TYPE, DB_EFFECT, DB_CHARA_EFFECT,
    DB_SCR_EFFECT, DB_PICTURE, DB_SOUND, DB_BGM, DATABASE_LIST_COUNT
};

// The list that holds the records of a type.
template<class T> struct DatabaseListOf;
template<> struct DatabaseListOf<cEdAnimeSet>    { static const DatabaseList value = DB_ANIME_SET; };
template<> struct DatabaseListOf<cEdAnime>       { static const DatabaseList value = DB_ANIME; };
template<> struct DatabaseListOf<cEdBmpCharaExc> { static const DatabaseList value = DB_BMP_CHARA_EXC; };
template<> struct DatabaseListOf<cEdSwordType>   { static const DatabaseList value = DB_SWORD_TYPE; };
template<> struct DatabaseListOf<cEdEffect>      { static const DatabaseList value = DB_EFFECT; };
template<> struct DatabaseListOf<cEdCharaEffect> { static const DatabaseList value = DB_CHARA_EFFECT; };
template<> struct DatabaseListOf<cEdScrEffect>   { static const DatabaseList value = DB_SCR_EFFECT; };
template<> struct DatabaseListOf<cEdPicture>     { static const DatabaseList value = DB_PICTURE; };
template<> struct DatabaseListOf<cEdSound>       { static const DatabaseList value = DB_SOUND; };
template<> struct DatabaseListOf<cEdBgm>         { static const DatabaseList value = DB_BGM; };

class cEdDatabase final : public cEdData {
public:
    cEdDatabase();
    // The database stores no fields of its own and is never written as one record.
    void RegisterFields(int) override { ClearFields(); }
    // The built-in database: each list with its built-in count of default records.
    void SetDefault() override;

    // Each list from data\, else default\, else its built-in records; what did not come from
    // data\ is written there. False when a file was damaged (that list keeps what it held).
    bool LoadAll();
    // Writes the ten files; false when any of them failed. The failed paths are listed.
    bool SaveAll(std::vector<std::string>* lpFailed = nullptr);
    // Every list has its entry 0 ("none" or the default entry that records name with 0); that
    // entry of the character and screen effect lists is of kind 0.
    void FixNoneEntries();
    // One list from or to a file of its layout; a damaged file leaves the list as it was.
    bool LoadListFile(DatabaseList which, const char* path, FileLoad* lpResult = nullptr);
    bool SaveListFile(DatabaseList which, const char* path);
    // What SaveListFile writes of a list, after the version word.
    bool WriteListData(DatabaseList which, cDataStream& stream);

    int GetListCount(DatabaseList which) const;
    // Sum of the display times of a sword type's positions, in 16 bits, 9999 once it reaches
    // 9999; 0 for a sword type that does not exist.
    int16_t SwordTime(int nSwordType) const;

    static ProjectPathIndex PathOf(DatabaseList list) { return (ProjectPathIndex)(PATH_DB_ANIME_SET + 2 * list); }
    const ProjectFileResult& GetLoadResult(DatabaseList list) const { return m_LoadResult[list]; }

    cVector<cEdAnimeSet>    m_vAnimeSet;
    cVector<cEdAnime>       m_vAnime;
    cVector<cEdBmpCharaExc> m_vBmpCharaExc;
    cVector<cEdSwordType>   m_vSwordType;
    cVector<cEdEffect>      m_vEffect;
    cVector<cEdCharaEffect> m_vCharaEffect;
    cVector<cEdScrEffect>   m_vScrEffect;
    cVector<cEdPicture>     m_vPicture;
    cVector<cEdSound>       m_vSound;
    cVector<cEdBgm>         m_vBgm;

private:
    // Calls fn(list, DatabaseList) for the ten lists in their order.
    template<class Fn> void ForEachList(Fn fn);

    ProjectFileResult m_LoadResult[DATABASE_LIST_COUNT];
};
