// The editor's previews of the database's sound effect and music files, each played from a
// button beside the file or the record chosen.
#pragma once
#include <windows.h>
#include <string>

// Plays a sound effect file once (slot 0 of the sound player, its end told to hOwner) or a music
// file looped (slot 0 of the music manager); true when it plays. A file that cannot be played
// is named to the user in a box over hOwner: "<file> が見つかりません！" when it is not there,
// "<file> は空のファイルです！（0バイト）" when it holds nothing, else "<file> 読み込み失敗！".
bool PreviewSoundFile(HWND hOwner, const std::string& path);
bool PreviewMusicFile(HWND hOwner, const std::string& path);
