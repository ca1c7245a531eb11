// Picture, sound effect and music records of the database: a name, a file path and whether the
// name follows the file name. The three have the same stored form.
#pragma once
#include "model/EdData.h"

class cEdMediaEntry : public cEdData {
public:
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;

    int32_t     m_bSameAsFile;  // 1: "ファイル名と同じ"
    std::string m_strName;
    std::string m_strPath;      // bitmap, sound file or music file (its extension picks OGG or MIDI)
};

class cEdPicture final : public cEdMediaEntry {
public:
    cEdPicture() { SetDefault(); }
};

class cEdSound final : public cEdMediaEntry {
public:
    cEdSound() { SetDefault(); }
};

class cEdBgm final : public cEdMediaEntry {
public:
    cEdBgm() { SetDefault(); }
};
