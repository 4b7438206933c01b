#pragma once
// Where the achievement and trophy pages put their k-th record button (k from 0,
// in list order): two rows, filled column by column, columns 100 units apart.
#include "core/Geometry.h"

namespace RecordGrid {
inline Vector2 place(int k)
{
    return Vector2(50 + 100 * (k / 2), 50 + 100 * (k % 2));
}
}
