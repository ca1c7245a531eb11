// Drawn attacks and bitmap effects of the database: a sword type with the positions of one
// swing, and a bitmap effect with the frames it plays.
#pragma once
#include "model/ChoiceList.h"
#include "model/EdData.h"

// Attack direction of a sword position: "前", "後", "上", "下".
extern const ChoiceList SwordDirChoices;

class cEdSwordPos final : public cEdData {
public:
    cEdSwordPos() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;
    void Validate();

    int32_t m_nX;               // offset from the character, pixels
    int32_t m_nY;
    int32_t m_bFlipX;           // 1: the X offset is mirrored when the character faces right
    int32_t m_bFlipY;
    int32_t m_nDirection;       // SwordDirChoices
    int32_t m_nSrcX;            // image rectangle in the sword bitmap, pixels
    int32_t m_nSrcY;
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nTime;            // tenths of a second
};

class cEdSwordType final : public cEdData {
public:
    cEdSwordType() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;

    std::string          m_strName;
    int32_t              m_bSameAsFile;         // 1: the name follows the left bitmap's file name
    std::string          m_strPathLeft;         // bitmap for a character facing left
    std::string          m_strPathRight;        // bitmap for a character facing right
    cVector<cEdSwordPos> m_vPos;
};

class cEdEffectFrame final : public cEdData {
public:
    cEdEffectFrame() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    void SetDefault() override;

    int32_t m_nFrame;           // cell number in the effect's bitmap
    int32_t m_nTime;            // tenths of a second
};

class cEdEffect final : public cEdData {
public:
    cEdEffect() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;

    std::string             m_strName;
    int32_t                 m_bSameAsFile;      // 1: the name follows the file name
    std::string             m_strPath;
    int32_t                 m_nWidth;           // cell size, pixels
    int32_t                 m_nHeight;
    int32_t                 m_bAllowHuge;       // 1: may be drawn enlarged
    cVector<cEdEffectFrame> m_vFrame;
};
