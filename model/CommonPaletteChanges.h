// The structure changes (insert, delete, move, count) of the common palette that were not saved
// yet, and the project's files that keep the numbering of the saved palette until it is saved.
//
// Every stage file (data\stg4\*.stg4_*) and stage palette file (data\plt4\*.plt4) names common
// entries by their place in the common palette as it was saved. A change of the palette in memory
// renumbers the open stage at once (PaletteEdit.h) and is recorded here, composed with the earlier
// ones, so that the files are left as they are until the palette itself is saved: then each file
// that names a moved entry is renumbered with it (CommonPaletteSave.h). A file read meanwhile is
// brought to the palette in memory as it is read (FollowChanges). No file of the project is written
// in the numbering in memory while changes are recorded: a stage is saved with the palette.
#pragma once
#include "model/PaletteEdit.h"
#include <string>
#include <vector>

class cCommonPaletteChanges final : public cPaletteRefMap {
public:
    // Composes a change of the common palette after those recorded; others are not recorded.
    void Record(const cPaletteRenumbering& change);
    // True when no entry of the saved palette stands elsewhere now.
    bool IsEmpty() const;
    // The palette was saved (or read): its numbering is the files' again.
    void Clear();
    // From the saved numbering to the one in memory.
    int MapRef(int nKind, int nPalette, int nIndex) const override;
    // From the numbering in memory back to the saved one: -1 for an entry the saved palette does
    // not have (one inserted since).
    int SavedRef(int nKind, int nPalette, int nIndex) const;
    // Where each entry of the saved list of a kind stands now (-1: erased); empty when unchanged.
    const IndexMap& KindMap(int nKind) const { return m_vMap[nKind]; }

private:
    IndexMap m_vMap[ENTRY_KIND_COUNT];    // per kind; empty: unchanged
};

// The saved numbering of references numbered as in memory (cCommonPaletteChanges::SavedRef).
class cToSavedNumbering final : public cPaletteRefMap {
public:
    explicit cToSavedNumbering(const cCommonPaletteChanges& changes) : m_Changes(changes) {}
    int MapRef(int nKind, int nPalette, int nIndex) const override { return m_Changes.SavedRef(nKind, nPalette, nIndex); }

private:
    const cCommonPaletteChanges& m_Changes;
};

// Brings the references of a stage (or a stage palette) read from a file that keeps the saved
// numbering to the common palette in memory and resolves it against it. The file must have been
// read with the common palette set aside (cCommonPaletteAside), so that nothing was resolved or
// dropped by the wrong numbers. True when a reference changed.
bool FollowChanges(cEdStage& stage, const cPaletteRefMap& changes);

// A stage file or stage palette file of the project read as the editor opens one: a file the
// changes concern is read with the common palette aside and then follows them.
bool LoadProjectStage(cEdStage& stage, const char* path, const cCommonPaletteChanges& changes, FileLoad* lpStatus = nullptr);
bool LoadProjectStagePalette(cEdStage& stage, const char* path, const cCommonPaletteChanges& changes,
                             FileLoad* lpStatus = nullptr);

// The project's stage files and stage palette files, sorted.
std::vector<std::string> ProjectStageFiles();
bool IsStagePaletteFile(const std::string& path);
// True for a path that names one of those (existing or not).
bool IsProjectStageFile(const std::string& path);
// A project file as it is stored, its common references left as the file has them.
bool ReadStoredStageFile(cEdStage& stage, const std::string& path, FileLoad& status);

// True when a stage (or a stage palette) names one of the entries first .. first + count - 1 of
// the common palette's list of a kind, numbered as in memory: a placed record or a stage palette
// entry inheriting from one, or a reference of another kind. toCurrent brings the stage's
// references to that numbering (a stage read from its file), or is empty (the open stage).
bool NamesCommonEntries(cEdStage& stage, int nKind, int first, int count, const cCommonPaletteChanges& toCurrent);

// The project's files (but the one named skip, the open stage's) that name one of the entries
// first .. first + count - 1 of the common palette's list of a kind, numbered as in memory: a
// placed record or a stage palette entry inheriting from one, or a reference of another kind
// (an item given, a summon), and data\PrjOption.dat when a default record of the project options
// names one. A file a save set aside left in the numbering before it is taken as it will be once
// brought in (that save's renumbering, then the changes); one whose numbering nothing can tell may
// name any of the entries once it names an entry of the kind at all. A file that cannot be read is
// left out.
struct FilesNaming {
    std::vector<std::string> vNaming;
    std::vector<std::string> vPerhaps;      // in a numbering nothing can tell, naming entries of the kind
};
FilesNaming FindFilesNaming(int nKind, int first, int count, const cCommonPaletteChanges& changes, const std::string& skip);
