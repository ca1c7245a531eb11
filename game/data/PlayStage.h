// cPlayStage: the game's stage object. It reads the stage file the editor writes (and the stage
// part of a replay file) with the same settings, vanish areas, palette, background layers and
// variable names as the editor's stage document, but holds the placed blocks, characters and
// items as three plain lists: a placed record's own cell fields tell where it stands.
#pragma once
#include "model/EdBlock.h"
#include "model/EdChara.h"
#include "model/EdItem.h"
#include "model/EdStageSettings.h"
#include "model/ProjectRefs.h"

class cPlayStage final : public cEdStageSettings {
public:
    cPlayStage() { SetDefault(); }
    cPlayStage(const cPlayStage&) = default;
    cPlayStage& operator=(const cPlayStage&) = default;
    ~cPlayStage() override;
    // Settings of a new stage and one default entry per palette list; the variable names stay.
    void SetDefault() override;
    // Reads the stage part of a stage or replay file, resolving the records against the common
    // palette and this stage's palette.
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    // The stage part of a replay: settings of the playing stage, palettes and objects of this one.
    bool WriteWith(cDataStream& stream, cPlayStage& settings);
    void Normalize();
    // The first placed character with a graphic that a player controls; -1 when there is none.
    int  FindPlayer() const;
    bool HasPlayer() const              { return FindPlayer() != -1; }
    // The copy a stage load makes into the playing stage: the settings, and no palettes or objects.
    void TakeSettingsFrom(const cPlayStage& loaded);
    // False when the last read found a wrong trailer in a file of a version that has one.
    bool HadWholeTrailer() const        { return m_bWholeTrailer; }

    cVector<cEdBlock> m_vPlacedBlocks;
    cVector<cEdChara> m_vPlacedCharas;
    cVector<cEdItem>  m_vPlacedItems;
    cVector<cEdBlock> m_vBlocks;        // the stage palette; entry 0 is "none"
    cVector<cEdChara> m_vCharas;
    cVector<cEdItem>  m_vItems;

    // The lists of a palette as the record checks have them registered now.
    static cPaletteLists RegisteredPalettes(int palette);

private:
    cPaletteLists OwnPalette()          { return cPaletteLists{ &m_vBlocks, &m_vCharas, &m_vItems }; }
    bool ReadStage(cDataStream& stream);
    void WriteBody(cDataStream& stream);

    bool m_bWholeTrailer = true;
};
