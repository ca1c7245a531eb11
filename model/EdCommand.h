// cEdCommand: one step of a character's flow (character command set) or of an item's effects
// (item-effect set). The set and kind select its row of CommandTable or ItemCommandTable, which
// fixes the length of its parameter list. Movement kinds own a cEdMove, shot, sword and summon
// kinds a cEdShot; the item's flow change carries flows of its own.
#pragma once
#include "model/EdData.h"
#include "model/EdMove.h"
#include "model/EdShot.h"
#include <boost/shared_ptr.hpp>

class cDatabaseRefMap;
class cEdFlow;
class cPaletteRefMap;

class cEdCommand final : public cEdData {
public:
    cEdCommand();
    // A copy gets records of its own: commands never share movement or shot records.
    cEdCommand(const cEdCommand& other);
    cEdCommand& operator=(const cEdCommand& other);
    ~cEdCommand() override;

    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;

    void NewMove();
    void NewShot();
    // Keeps the command consistent with its table row and the project database.
    void Validate();
    // Resets palette references that name no entry of their palette.
    void ValidatePaletteRefs();
    // Maps the same references, those of its flows too (ProjectRefs.h); true when one changed.
    bool MapPaletteRefs(const cPaletteRefMap& map);
    // Maps its database references and those of its flows (DatabaseRefs.h).
    void MapDatabaseRefs(const cDatabaseRefMap& map);

    bool operator==(const cEdCommand& other) const;
    bool operator!=(const cEdCommand& other) const { return !(*this == other); }

    // The character kind whose parameters and records this command has (its own kind in the
    // character set, the shared kind for item effects 2 .. 21, none otherwise).
    int GetCharaKind() const;
    bool NeedsMove() const;
    bool NeedsShot() const;

    uint8_t                     m_nSet;             // CommandSet
    uint8_t                     m_nKind;            // row of the set's table
    cVector<int32_t>            m_vParam;
    std::string                 m_strText;          // message text or code
    boost::shared_ptr<cEdMove>  m_spMove;
    boost::shared_ptr<cEdShot>  m_spShot;
    int16_t                     m_nTime;            // tenths of a second
    int16_t                     m_nTimeClone;       // times the clone value, added to the time
    uint8_t                     m_bParallel;
    int16_t                     m_nSound;           // Sound database index
    uint8_t                     m_bMuteOffScreen;   // no animation or sound while the user is off screen
    int16_t                     m_nAnime;           // Anime database index
    cVector<cEdFlow>            m_vFlow;            // item flow change: the flows it hands over

private:
    void Upgrade(int nVersion);
    void CheckKind();
    // The database references of the command itself, not of its flows: what Validate checks.
    void MapOwnDatabaseRefs(const cDatabaseRefMap& map);
};
