// The windows of the palette entry editors in the editor's table of windows: the block,
// character and item sheets and the group info window.
#pragma once

void RegisterPaletteWindows();
