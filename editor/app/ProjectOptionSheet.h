// "プロジェクトオプション": the project options sheet with the pages "全般" (the project's default
// block, character and item, what an overwrite save does with a stage of an older version, the
// test-play program) and "継承のデフォルト" (the parent palette and inherit flags that a new stage
// palette entry and a placed object get). Applying writes data\PrjOption.dat.
#pragma once

// Registers the sheet as the editor's project options window.
void RegisterProjectOptionSheet();
