// Animation records of the database: one step of an animation, a named animation, a basic
// animation set (the four animations every character plays) and a character's own bitmap.
#pragma once
#include "model/EdData.h"

class cDatabaseRefMap;

// Kinds of graphic an animation's sample shows in the editor: ブロック, キャラ, アイテム,
// ショット, 専用bmp.
const int ANIME_SAMPLE_KIND_COUNT = 5;
// A basic animation set always holds these four animations, in this order.
enum AnimeSetSlot { ANIME_STAND, ANIME_WALK, ANIME_FLY, ANIME_FLY_MOVE, ANIME_SET_SLOT_COUNT };
// A huge character's cell side in 32-pixel units.
const int HUGE_SIZE_MIN = 2;
const int HUGE_SIZE_MAX = 10;

class cEdAnimePattern final : public cEdData {
public:
    cEdAnimePattern() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    void SetDefault() override;

    int32_t m_nFrame;           // frame number in the graphic
    int32_t m_nTime;            // tenths of a second
    int32_t m_bCommand;         // 1: "コマンドを実行する" on this step
};

class cEdAnime final : public cEdData {
public:
    cEdAnime() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;
    void Validate();
    // Maps the sample's character bitmap (DatabaseRefs.h), which its page shows clamped to the
    // last one.
    void MapDatabaseRefs(const cDatabaseRefMap& map);

    std::string              m_strName;
    cVector<cEdAnimePattern> m_vPattern;
    int16_t                  m_nSampleNo;       // editor preview: entry of the sample kind
    uint8_t                  m_nSampleKind;     // editor preview: ANIME_SAMPLE_KIND_COUNT kinds
    int16_t                  m_nSampleFrame;    // editor preview: first frame
};

class cEdAnimeSet final : public cEdData {
public:
    cEdAnimeSet() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;
    // Maps the set's sample, the one of its first animation (DatabaseRefs.h).
    void MapDatabaseRefs(const cDatabaseRefMap& map);

    std::string       m_strName;
    int32_t           m_nInvincibleShift;       // frames added while invincible
    int32_t           m_nBlockShift;            // frames added while blocking
    int32_t           m_nFlyShift;              // frames added while flying
    cVector<cEdAnime> m_vAnime;                 // exactly ANIME_SET_SLOT_COUNT
};

// A character-specific bitmap: a sheet of square cells, 32 pixels a side (a huge character's
// m_nHugeSize times that), numbered from the top left, left to right, BMP_CHARA_ROW_WIDTH pixels
// of cells to a row (16 cells of 32 pixels) whatever the picture's own width: a picture narrower
// than its row leaves the cells whose places lie beyond its edge empty.
const int BMP_CHARA_ROW_WIDTH = 512;

class cEdBmpCharaExc final : public cEdData {
public:
    cEdBmpCharaExc() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;
    void Validate();
    // The sheet is read 16 cells of 32 x 32 pixels to a row; a huge character's cells are
    // m_nHugeSize times as wide and tall, 16 / m_nHugeSize to a row.
    int  CellSide() const;                      // pixels
    int  CellsPerRow() const;
    // The top left pixel of a cell (0 or more) in the picture.
    void CellOrigin(int cell, int& x, int& y) const;
    // True when the cell lies wholly inside a picture of the size given.
    bool IsCellInside(int cell, int width, int height) const;

    std::string m_strName;
    int32_t     m_bSameAsFile;                  // 1: the name follows the file name
    std::string m_strPath;
    int32_t     m_bHuge;                        // 1: a huge character
    int32_t     m_nHugeSize;                    // side of one cell in 32-pixel units
};
