// Grids of cells addressed as x + (y << shift), with rows of a power-of-two pitch: the stage's
// three grids and the world map. Resizing keeps the overlapping part, anchored at either edge.
#pragma once
#include "core/Vector.h"
#include <algorithm>
#include <cstdlib>
#include <cstdint>

struct GridShape {
    int nWidth;
    int nHeight;
    int nShift;                 // the pitch is 1 << nShift
};

// Pitch and shift of a row of n cells: the smallest power of two not below n and its log2.
void CalcPitch(int n, int32_t* lpPitch, int32_t* lpShift);

// Assigns the cells that the old and the new shape share. An anchor of 1 adds or drops columns
// on the left (rows at the top); 0 on the right (at the bottom).
template<class T>
void CopyGridOverlap(const cVector<T>& from, const GridShape& oldShape, cVector<T>& to, const GridShape& newShape,
                     int anchorX, int anchorY)
{
    int rows = std::min(oldShape.nHeight, newShape.nHeight);
    int cols = std::min(oldShape.nWidth, newShape.nWidth);
    int growX = newShape.nWidth - oldShape.nWidth, growY = newShape.nHeight - oldShape.nHeight;
    for (int i = 0; i < rows; ++i) {
        int oldRow = i, newRow = i;
        if (anchorY == 1) (growY > 0 ? newRow : oldRow) += std::abs(growY);
        for (int j = 0; j < cols; ++j) {
            int oldCol = j, newCol = j;
            if (anchorX == 1) (growX > 0 ? newCol : oldCol) += std::abs(growX);
            to[newCol + (newRow << newShape.nShift)] = from[oldCol + (oldRow << oldShape.nShift)];
        }
    }
}
