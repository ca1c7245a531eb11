// cStageWndLink: the stage editor window as the windows it opens and the editing state see it:
// what they call back when the palette kind changes, when a sheet records an undo step and when
// one of them closes. The stage editor window (editor/app) derives from it, so that the folders
// below the application call it back without including it.
#pragma once
#include "core/ui/Dlg.h"

class cStageWndLink : public cDlg {
public:
    using cDlg::cDlg;

    // The window's part of a palette kind change: menu ticks, toolbar, palette windows, pen buttons.
    virtual void OnPaletteKindChanged() = 0;
    virtual void RecordUndo(int mask) = 0;

    // Called by the windows this window opened when they close.
    virtual void OnBlockSheetClosed() = 0;
    virtual void OnCharaSheetClosed() = 0;
    virtual void OnItemSheetClosed() = 0;
    virtual void OnStageSettingsClosed() = 0;
    virtual void OnWorldMapClosed() = 0;
    virtual void OnDatabaseClosed() = 0;
    virtual void OnSystemSettingsClosed() = 0;
    virtual void OnProjectOptionsClosed() = 0;
};
