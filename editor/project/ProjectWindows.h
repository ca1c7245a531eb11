// The project windows registered in the editor's window table, so that the stage editor window
// opens them by name. Called once by the program (and the tests) before the editor starts.
#pragma once

void RegisterProjectWindows();
