// Row pitch of cell grids.
#include "model/CellGrid.h"

void CalcPitch(int n, int32_t* lpPitch, int32_t* lpShift)
{
    int shift = 0;
    for (unsigned m = n > 0 ? (unsigned)n - 1 : 0; m != 0; m /= 2) ++shift;
    *lpShift = shift;
    *lpPitch = 1 << shift;
}
