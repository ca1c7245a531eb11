// Ranking records, their file and its name.
#include "game/data/Ranking.h"
#include "core/Path.h"
#include "core/SjisText.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include <cstring>

namespace {

// Indexed by RankingGenre; the 0 is the clear time, where the lower value wins.
const int32_t GENRE_HIGH_FIRST[RANKING_GENRE_COUNT] = { 1, 1, 0, 1, 1 };
static_assert(sizeof(GENRE_HIGH_FIRST) / sizeof(GENRE_HIGH_FIRST[0]) == RANKING_GENRE_COUNT, "one order per genre");

// Indexed by game mode, so the order of the folders must follow the mode numbers 0, 1 and 2.
const ProjectPathIndex MODE_FOLDERS[] = { PATH_USER_STORY, PATH_USER_CHALLENGE, PATH_USER_FREE };
const int RANKING_MODE_COUNT = sizeof(MODE_FOLDERS) / sizeof(MODE_FOLDERS[0]);

} // namespace

void cRankingEntry::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_bUsed);
    RegisterInt(&m_nValue);
    RegisterString(&m_strName);
}

// The places are not a registered field: Read and Write pass them as a list after the fields, and
// must do so in the same order.
void cRanking::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_bHighFirst);
}

// Does not know its genre; cRankingSet::Reset sets the order flag afterwards.
void cRanking::Reset()
{
    Clear();
    m_vEntries.Reset(RANKING_PLACES);
}

bool cRanking::Read(cDataStream& stream)
{
    if (!Load(stream) || !ReadList(m_vEntries, stream)) return false;
    // Whatever nonzero value the file held becomes 1.
    m_bHighFirst = m_bHighFirst ? 1 : 0;
    m_vEntries.resize(RANKING_PLACES);      // the views address all 20 places
    return stream.Good();
}

bool cRanking::Write(cDataStream& stream)
{
    Save(stream);
    WriteList(m_vEntries, stream);
    return true;
}

// Expects used places first, in rank order, then free ones. Equal values are passed over, so the
// earlier result stays ahead: with 500, 300, 300 and higher first, a new 300 gets index 3.
int cRanking::FindRank(int value) const
{
    for (int i = 0; i < m_vEntries.Count(); ++i) {
        const cRankingEntry& e = m_vEntries[i];
        if (!e.m_bUsed) return i;
        if (m_bHighFirst ? e.m_nValue < value : e.m_nValue > value) return i;
    }
    return -1;
}

void cRanking::Insert(const char* name, int value)
{
    if (m_vEntries.empty()) return;
    cRankingEntry entry;
    entry.m_bUsed = 1;
    entry.m_nValue = value;
    entry.m_strName = name ? name : "";
    int rank = FindRank(value);
    // The list is one longer for a moment. A result without a rank is put at the very end, and
    // pop_back removes that same entry again.
    m_vEntries.InsertAt(rank >= 0 ? (size_t)rank : m_vEntries.size(), entry);
    m_vEntries.pop_back();
}

// Also sets the file status back to MISSING, so a caller that knows a status has to set it after
// this call.
void cRankingSet::Reset()
{
    m_eFile = FileLoad::MISSING;
    m_vRankings.Reset(RANKING_GENRE_COUNT);
    for (int i = 0; i < RANKING_GENRE_COUNT; ++i) m_vRankings[i].m_bHighFirst = GENRE_HIGH_FIRST[i];
}

bool cRankingSet::Read(cDataStream& stream)
{
    if (!Load(stream) || !ReadList(m_vRankings, stream)) return false;
    // Counted before the resize, so that rankings from the file keep their stored order flag and
    // only the added ones take the table's. With three stored, indexes 3 and 4 are filled in.
    size_t stored = m_vRankings.size();
    // Every version keeps exactly five rankings; files before the HP and SP rankings get
    // theirs ranking higher values first.
    m_vRankings.resize(RANKING_GENRE_COUNT);
    for (size_t i = stored; i < m_vRankings.size(); ++i) m_vRankings[i].m_bHighFirst = GENRE_HIGH_FIRST[i];
    if (stream.GetVersion() < VER_RANKING_HP_SP) {
        m_vRankings[RANKING_HP_LEFT].m_bHighFirst = 1;
        m_vRankings[RANKING_SP_LEFT].m_bHighFirst = 1;
    }
    return stream.Good();
}

bool cRankingSet::Write(cDataStream& stream)
{
    Save(stream);
    WriteList(m_vRankings, stream);
    return true;
}

// The path stays empty unless every check passes. Folders in the stage name are cut off:
// "stage\castle." in story mode gives the story folder, "castle." and the ranking extension.
bool MakeRankingPath(std::string& path, int mode, const char* stageName)
{
    path.clear();
    if (mode < 0 || mode >= RANKING_MODE_COUNT || !stageName) return false;
    // The file part: after the last separator of either kind, double-byte characters kept whole.
    int back = FindLastSeparator(stageName, '\\'), slash = FindLastSeparator(stageName, '/');
    const char* name = stageName + (back > slash ? back : slash) + 1;
    // In a Windows file name a colon would mark a drive or an alternate data stream.
    if (strchr(name, ':')) return false;
    std::string candidate = std::string(ProjectPaths[MODE_FOLDERS[mode]]) + name + FileExtensions[EXT_RANKING];
    // MAX_PATH includes the terminating null, so a length equal to it is already too long.
    if (candidate.size() >= MAX_PATH || !IsProjectRelativePath(candidate.c_str())) return false;
    path = candidate;
    return true;
}

bool LoadRanking(cRankingSet& set, int mode, const char* stageName, FileLoad* lpStatus)
{
    std::string path;
    FileLoad status = MakeRankingPath(path, mode, stageName) ? ReadPlayerFile(set, path.c_str()) : FileLoad::MISSING;
    if (lpStatus) *lpStatus = status;
    // A failed read may have filled part of the set. The status is stored after Reset, which would
    // otherwise overwrite it with MISSING.
    if (status != FileLoad::OK) set.Reset();
    set.m_eFile = status;
    return status == FileLoad::OK;
}

bool SaveRanking(cRankingSet& set, int mode, const char* stageName, PlayerFileSave* lpSave)
{
    PlayerFileSave save;
    std::string path;
    bool saved = false;
    if (MakeRankingPath(path, mode, stageName)) {
        // Read only to learn the state of the file at this moment, which may differ from when the
        // set was loaded; its contents are thrown away.
        cRankingSet read;
        FileLoad there = ReadPlayerFile(read, path.c_str());
        // A set that stands in for a damaged file keeps whatever lies there now.
        if (there == FileLoad::OK && set.m_eFile == FileLoad::DAMAGED) there = FileLoad::DAMAGED;
        saved = SavePlayerFile(set, path.c_str(), there, save);
    }
    // Filled in on failure as well. If no path could be made, eRefused is still OK, so the return
    // value has to be checked too.
    if (lpSave) *lpSave = save;
    // From now on the file holds this set. If the status stayed DAMAGED, each further save would
    // keep yet another copy of a whole file.
    if (saved) set.m_eFile = FileLoad::OK;
    return saved;
}

int CountEnabledItems(int mode)
{
    if (mode < 0 || mode >= g_System.m_Rankings.Count()) return 0;
    const cEdSysRanking& ranking = g_System.m_Rankings[mode];
    if (!ranking.m_bOn) return 0;
    int count = 0;
    // Counts with the same test StepRankingGenre uses to stop, so a count above 0 means its search
    // finds a genre.
    for (int genre = 0; genre < RANKING_GENRE_COUNT; ++genre) count += IsRankingGenreShown(mode, genre) ? 1 : 0;
    return count;
}

// Out-of-range modes and genres, also one beyond the project's item list, count as not shown.
bool IsRankingGenreShown(int mode, int genre)
{
    if (mode < 0 || mode >= g_System.m_Rankings.Count()) return false;
    const cEdSysRanking& ranking = g_System.m_Rankings[mode];
    return ranking.m_bOn && genre >= 0 && genre < ranking.m_bbItems.Count() && ranking.m_bbItems[genre];
}
