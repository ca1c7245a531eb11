// Index maps of single inserts and erasures.
#include "model/PaletteRange.h"

// Computes index maps from the list's size before the change: inserting at 1 among three entries
// gives 0, 2, 3.
IndexMap InsertionMap(int size, int index)
{
    IndexMap map(size);
    for (int i = 0; i < size; ++i) map[i] = i < index ? i : i + 1;
    return map;
}

IndexMap ErasureMap(int size, int index, int count)
{
    IndexMap map(size);
    // Erasing two of five entries from index 1 gives 0, -1, -1, 1, 2.
    for (int i = 0; i < size; ++i) map[i] = i < index ? i : i < index + count ? -1 : i - count;
    return map;
}
