// Checks a project folder through the project's own readers: every project file of data\,
// default\ and e_data\ is read, its data version reported and a file that is damaged, newer than
// this program, cannot be read or cannot be written named, and so is a stage whose backup in data\work\ is all that
// is left of it, and the temporary files interrupted saves left; on request every readable file is
// written again at the current data version and those temporary files are deleted. What the files
// name is checked too: database entries past the end of their list, pictures, sounds and music
// that are missing or empty, cells of character bitmaps that lie outside their picture, and the
// challenge's courses that have no stage file. A file a common palette save set aside left in the
// numbering before it is checked as it will be once brought in, and only the bring-in rewrites a
// file so left; a file a save cut short still holds is not rewritten until it is finished or set
// aside, and what one it has still to put in place names is not checked until then.
#pragma once
#include "model/CommonPaletteFinish.h"
#include "model/OtherNumbering.h"
#include "model/PaletteSaveHolds.h"
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// NOT_WRITABLE: a whole file that the editor could not save over (another program holds it, or
// it is read-only), found without writing it; BACKUP_ONLY: a stage missing from its folder while
// its backup is there; TEMP_FILE: what a write killed before its end left; UNFINISHED_SAVE: a
// common palette save cut short (its journal, and each file still numbered otherwise than the
// palette, or the reason it cannot be finished; each file it has still to put in place, neither
// rewritten nor looked into); NOT_FOLLOWING: a file left in another numbering
// than the common palette on disk by a save that was set aside or lost its prepared file. What a
// whole file names, each on a line of its own after the file's: BAD_REFERENCE, a database entry
// past the end of its list (the programs read it as its note says); MISSING_MEDIA and
// EMPTY_MEDIA, a picture, sound or music file that is not there or holds no byte; CELL_OUTSIDE,
// cells of a character bitmap that a record shows outside the picture; MISSING_COURSE, challenge
// courses up to the system's world count whose stage file is not there. These five are for the
// author to mend; the programs read the files all the same.
enum class CheckStatus { OK, MISSING, UNREADABLE, NEWER, DAMAGED, WRITE_FAILED, NOT_WRITABLE, BACKUP_ONLY, TEMP_FILE,
                         UNFINISHED_SAVE, NOT_FOLLOWING, BAD_REFERENCE, MISSING_MEDIA, EMPTY_MEDIA, CELL_OUTSIDE,
                         MISSING_COURSE };

struct FileCheck {
    std::string strPath;
    int         nVersion = -1;      // the version word of the file; -1 when it has none
    CheckStatus status = CheckStatus::OK;
    bool        bRewritten = false;
    std::string strNote;            // where a rewritten file went, why it was not rewritten, or
                                    // the backup of a missing stage
};

class cProjectCheck {
public:
    // bSetAside: an unfinished common palette save is first kept under names of its own.
    explicit cProjectCheck(bool bRewrite, bool bSetAside = false) : m_bRewrite(bRewrite), m_bSetAside(bSetAside) {}
    // True when the current folder holds a project (its data\ or default\ folder).
    static bool IsProjectFolder();
    // Checks the project in the current folder.
    void Run();
    const std::vector<FileCheck>& GetResults() const { return m_vResults; }
    bool HasDamage() const;
    // One line per file: path, version, status.
    std::string FormatReport() const;

private:
    // What a file read names is looked at before a rewrite writes it (ProjectCheck_refs.cpp),
    // each finding a line after the file's.
    using Inspection = std::function<void()>;

    void CheckFolder(const char* base);
    void CheckStagePalettes(const std::string& folder, const cOtherNumberingReader& numbering);
    void CheckStages(const std::string& folder, const cOtherNumberingReader& numbering);
    void CheckStageBackups(const std::string& folder);
    void CheckEditConfig();
    void CheckTempFiles();
    void CheckPaletteJournal();
    void SetPaletteSaveAside();
    void AddSetAside(const CommonPaletteSetAside& aside);
    void AddNotSetAside(const CommonPaletteSetAside& aside);
    void CheckOtherNumbering();
    void Add(const std::string& path, CheckStatus status, const std::string& note, bool rewritten = false);
    template<class LoadFn, class SaveFn>
    void Check(const std::string& path, LoadFn load, SaveFn save, const Inspection& inspect = nullptr);

    void AddFinding(const std::string& path, CheckStatus status, const std::string& note);
    // Records of one file naming the same thing amiss (placed copies of an entry) make one
    // finding, which names the first and counts the others: true when the key's finding is
    // there already (it counts one more), false when the next finding is to be the key's.
    bool CountRepeat(const std::string& key);
    // The references past the end of their list that find hands the finder; with a base folder,
    // their files are of that folder.
    void AddBadReferences(const std::function<void(cDatabaseRefFinder&)>& find, const char* base = nullptr);
    void CheckMedia(const std::string& file, const std::string& holder, const std::string& media);
    // The database's own: its files' media, the animations' samples and the cells they show.
    void InspectDatabase(const char* base);
    void InspectSystem(const std::string& path);
    void CheckCourses(const std::string& path);
    void InspectWorldMap(const std::string& path);
    void InspectDefaults(const std::string& path);
    void InspectCommonPalette(const std::string& path);
    void InspectStagePalette(const std::string& path);
    void InspectStage(const std::string& path);
    // Cells of the character bitmap entry that lie outside its picture, named with the record
    // that shows them.
    void CheckCells(const std::string& file, const std::string& holder, int nBitmap, const std::vector<int>& cells);
    // A record walker's callback (ForEachStageRecord and its kind) that checks the cells each
    // record shows.
    auto CellsChecker(const std::string& file);
    // The findings after the line of their file (version -1: each finding's file is read for it);
    // none of a file the save that waits has still to put in place.
    void FlushFindings(int nVersion);
    // The same path with "data\" replaced by the given base folder.
    static std::string InFolder(const char* base, const std::string& dataPath);

    bool                   m_bRewrite;
    bool                   m_bSetAside;
    cPaletteSaveHolds      m_Holds;                     // of a save cut short that is still unfinished
    std::optional<cOtherNumberingReader> m_Numbering;   // the files a save set aside left behind, read
                                                        // once a check, after the bring-in
    std::vector<FileCheck> m_vResults;
    std::vector<FileCheck> m_vFindings;                 // of the file being checked
    std::map<int, std::pair<int, int>> m_BitmapSizes;   // picture size per character bitmap entry;
                                                        // 0 x 0 when it cannot be read
    std::map<std::string, std::pair<size_t, int>> m_Repeats;       // finding and records, per key
};
