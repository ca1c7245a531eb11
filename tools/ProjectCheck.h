// Checks a project folder through the project's own readers: every project file of data\,
// default\ and e_data\ is read, its data version reported and a file that is damaged, newer than
// this program, cannot be read or cannot be written named, and so is a stage whose backup in data\work\ is all that
// is left of it, and the temporary files interrupted saves left; on request every readable file is
// written again at the current data version and those temporary files are deleted.
#pragma once
#include <string>
#include <vector>

// NOT_WRITABLE: a whole file that the editor could not save over (another program holds it, or
// it is read-only), found without writing it; BACKUP_ONLY: a stage missing from its folder while
// its backup is there; TEMP_FILE: what a write killed before its end left; UNFINISHED_SAVE: a
// common palette save cut short (its journal, and each file still numbered otherwise than the
// palette, or the reason it cannot be finished); NOT_FOLLOWING: a file left in another numbering
// than the common palette on disk by a save that was set aside or lost its prepared file.
enum class CheckStatus { OK, MISSING, UNREADABLE, NEWER, DAMAGED, WRITE_FAILED, NOT_WRITABLE, BACKUP_ONLY, TEMP_FILE,
                         UNFINISHED_SAVE, NOT_FOLLOWING };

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
    void CheckFolder(const char* base);
    void CheckStagePalettes(const std::string& folder);
    void CheckStages(const std::string& folder);
    void CheckStageBackups(const std::string& folder);
    void CheckEditConfig();
    void CheckTempFiles();
    void CheckPaletteJournal();
    void SetPaletteSaveAside();
    void Add(const std::string& path, CheckStatus status, const std::string& note, bool rewritten = false);
    template<class LoadFn, class SaveFn> void Check(const std::string& path, LoadFn load, SaveFn save);

    bool                   m_bRewrite;
    bool                   m_bSetAside;
    std::vector<FileCheck> m_vResults;
};
