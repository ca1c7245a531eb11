// The project dialogs of the editor (the value, string and message windows, the option dialogs,
// the stage settings and project options sheets, the new stage dialog and the bitmap converter),
// registered under the window names the stage editor window and the palette windows open.
#pragma once

void RegisterProjectDialogs();
