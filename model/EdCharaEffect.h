// Character and screen effect records of the database and their kind tables. An effect entry is
// a kind and five parameters; the kind table gives each kind's name, speed note and the label,
// range and default of each parameter, for the editor's pages and for the upgrade of old files.
#pragma once
#include "model/EdData.h"
#include <string>
#include <vector>

const int EFFECT_PARAM_COUNT = 5;

enum CharaEffectKind {
    CHARA_EFFECT_NONE, CHARA_EFFECT_BURST, CHARA_EFFECT_SPLIT_H, CHARA_EFFECT_SPLIT_V,
    CHARA_EFFECT_WAVE_H, CHARA_EFFECT_WAVE_V, CHARA_EFFECT_BLINK, CHARA_EFFECT_ROTATE_A,
    CHARA_EFFECT_ROTATE_B, CHARA_EFFECT_ROTATE_DEPTH, CHARA_EFFECT_CIRCLE, CHARA_EFFECT_ZOOM,
    CHARA_EFFECT_LENS, CHARA_EFFECT_COLOR, CHARA_EFFECT_TRANSLUCENT, CHARA_EFFECT_MOSAIC,
    CHARA_EFFECT_BLUR, CHARA_EFFECT_COUNT
};

enum ScrEffectKind {
    SCR_EFFECT_NONE, SCR_EFFECT_MOVE, SCR_EFFECT_SHAKE_H, SCR_EFFECT_SHAKE_V, SCR_EFFECT_SPLIT_H,
    SCR_EFFECT_SPLIT_V, SCR_EFFECT_WAVE_H, SCR_EFFECT_WAVE_V, SCR_EFFECT_BLINK, SCR_EFFECT_ROTATE,
    SCR_EFFECT_CIRCLE, SCR_EFFECT_ZOOM, SCR_EFFECT_LENS, SCR_EFFECT_MOSAIC, SCR_EFFECT_COUNT
};

// One parameter of a kind; an empty label is a parameter the kind does not use.
struct EffectParam {
    const char* lpLabel;
    int16_t     nMin;
    int16_t     nMax;
    int16_t     nDefault;
};

struct EffectKind {
    const char* lpName;
    const char* lpNote;         // "Direct3D有効時：…\nDirect3D無効時：…"
    EffectParam Params[EFFECT_PARAM_COUNT];
};

class cEffectKindTable {
public:
    constexpr cEffectKindTable(const EffectKind* lpRows, int nCount) : m_lpRows(lpRows), m_nCount(nCount) {}

    int Count() const                   { return m_nCount; }        // kinds, "none" included
    bool IsValid(int kind) const        { return kind >= 0 && kind < m_nCount; }
    // The row of a kind; "none" and an unknown kind give the row without parameters.
    const EffectKind& GetKind(int kind) const { return m_lpRows[IsValid(kind) ? kind : 0]; }
    const EffectParam& GetParam(int kind, int param) const;
    // The kind names from kind 1 on, for the editor's kind lists.
    std::vector<std::string> MakeNameList() const;

private:
    const EffectKind* m_lpRows;
    int               m_nCount;
};

extern const cEffectKindTable CharaEffectTable;
extern const cEffectKindTable ScrEffectTable;

// A character effect or a screen effect: both have this form.
class cEdEffectEntry : public cEdData {
public:
    void RegisterFields(int nVersion) override;
    void SetDefault() override;

    std::string m_strName;
    int32_t     m_nKind;        // 0 only for list entry 0
    int32_t     m_nParam[EFFECT_PARAM_COUNT];

protected:
    // Files before the roughness parameters meant anything get the kind's default there; a kind
    // outside its table becomes "none".
    struct ParamUpgrade { int nKind; int nParam; };
    bool ReadEntry(cDataStream& stream, const cEffectKindTable& table, const ParamUpgrade* lpUpgrades,
                   int nUpgrades);
    void ValidateKind(const cEffectKindTable& table);
};

class cEdCharaEffect final : public cEdEffectEntry {
public:
    cEdCharaEffect() { SetDefault(); }
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
};

class cEdScrEffect final : public cEdEffectEntry {
public:
    cEdScrEffect() { SetDefault(); }
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
};
