// The tour's stage files: its areas, halls and challenge courses drawn from their maps.
#pragma once
#include "tools/samplegen/StageContent.h"
#include <string>
#include <vector>

// Every stage file of the tour, the challenge courses' areas included, placed from the palette.
std::vector<SampleStage> MakeTourStages(const SamplePaletteLists& palette);
// CheckStageMap of every map of the tour.
bool CheckTourMaps(std::string& error);
