// The tour project's common palette: the sample's, with the tour's characters and items after
// them. Each entry carries the flows of one road of the tour (TourProject.h).
#pragma once
#include "tools/samplegen/StageContent.h"

enum TourChara {
    // Each shows its area's picture until button 1, adds to the score and clears the stage on
    // to the next area; the door's guide clears the world and moves the walker on the map.
    CHR_AREA_GUIDE1 = CHR_COUNT, CHR_AREA_GUIDE2, CHR_AREA_GUIDE3, CHR_DOOR_GUIDE,
    CHR_AIMING_CANNON,      // aims at the hero and takes its last HP
    CHR_POISONER,           // hands the hero the poison by command
    CHR_BROKEN_GUIDE,       // plays the sound and shows the picture that cannot be read, then clears
    // The trigger hall: each of them runs the flows of some triggers, and the judge clears the
    // stage once every trigger's flow has run.
    CHR_TRIGGER_HERO, CHR_TRIGGER_JUDGE, CHR_DROP_CRATE, CHR_WALKER, CHR_LOOKOUT, CHR_RIDER, CHR_STAND, CHR_FOOTHOLD,
    CHR_GUNNER, CHR_DUMMY,
    // The command hall: the guide runs the commands, the dancer the movements, the familiar is
    // summoned, the judge takes the seal that clears the stage once every outcome was seen.
    CHR_HALL_GUIDE, CHR_DANCER, CHR_FAMILIAR, CHR_HALL_JUDGE,
    TOUR_CHARA_END
};
enum TourItem {
    ITM_AREA3_DOOR = ITM_COUNT,     // clears the stage on to area 3
    ITM_POISON,                     // the taker's HP becomes 0
    ITM_MARK,                       // nothing but the touch
    ITM_CLEAR_SEAL,                 // clears the stage
    ITM_FLOW_SCROLL,                // adds a flow to the taker
    TOUR_ITEM_END
};

SamplePaletteLists MakeTourPaletteLists();
// The sample's map legend with the tour's entries.
const std::vector<MapLegend>& TourLegend();
