// Range operations on a palette list (the "データの移動" dialog): move, copy and insert, or
// delete the entries first..last. Entry 0 is the blank entry and never takes part. Each
// operation also tells where every old entry went, so that the parent references of the other
// records can follow their parent.
#pragma once
#include "core/Vector.h"
#include <algorithm>
#include <vector>

enum DataMoveMode { DATA_MOVE, DATA_COPY_INSERT, DATA_DELETE, DATA_MOVE_MODE_COUNT };

// For every old index, its index after the operation, or -1 when the entry was deleted.
typedef std::vector<int> IndexMap;

namespace palette_range_detail {

template<class T>
void Apply(cVector<T>& list, int first, int count, int dest, DataMoveMode mode)
{
    if (mode == DATA_DELETE) {
        list.EraseCount(first, count);
        return;
    }
    cVector<T> temp(list.begin() + first, list.begin() + first + count);
    int base = dest;
    if (mode == DATA_MOVE) {
        list.EraseCount(first, count);
        if (dest > first) base = dest - count;
    }
    for (int j = 0; j < count; ++j) list.InsertAt(base + j, temp[j]);
}

} // namespace palette_range_detail

// The range first..last (inclusive, last cut at the end of the list) with destination dest
// (1..count of entries; the count means the end). False, with nothing changed, when the range
// is empty or outside the list, or when a move would have to place the range before entry 1.
// A move to first or first + 1 changes nothing; a move to a destination inside the range moves
// the range towards the front, as the dialog always did.
template<class T>
bool MovePaletteRange(cVector<T>& list, int first, int last, int dest, DataMoveMode mode, IndexMap* lpMap = nullptr)
{
    int size = (int)list.size();
    if (first < 1 || first >= size || last < first || mode < 0 || mode >= DATA_MOVE_MODE_COUNT) return false;
    last = std::min(last, size - 1);
    int count = last - first + 1;
    if (mode != DATA_DELETE && (dest < 1 || dest > size)) return false;
    if (mode == DATA_MOVE && (dest == first || dest == first + 1)) {
        if (lpMap) {
            lpMap->resize(size);
            for (int i = 0; i < size; ++i) (*lpMap)[i] = i;
        }
        return true;
    }
    if (mode == DATA_MOVE && dest > first && dest - count < 1) return false;
    if (lpMap) {
        // The same operation on the old indexes; copies carry -1, being nobody's parent yet.
        cVector<int> ids(size);
        for (int i = 0; i < size; ++i) ids[i] = i;
        palette_range_detail::Apply(ids, first, count, dest, mode);
        if (mode == DATA_COPY_INSERT)
            for (int j = 0; j < count; ++j) ids[dest + j] = -1;
        lpMap->assign(size, -1);
        for (int i = 0; i < (int)ids.size(); ++i)
            if (ids[i] >= 0) (*lpMap)[ids[i]] = i;
    }
    palette_range_detail::Apply(list, first, count, dest, mode);
    return true;
}

// Where the entries went when one record was inserted at index (appended at or beyond the end).
IndexMap InsertionMap(int size, int index);
// Where the entries went when count records were erased from index.
IndexMap ErasureMap(int size, int index, int count);
