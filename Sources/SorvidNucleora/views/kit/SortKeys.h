#pragma once
// Sorting by several columns, as the tables that keep their own order of sort keys do it: the first key
// decides, the later ones break its ties. A key is any small value that names a column and a direction;
// sameColumn tells whether two keys are of one column, reversed gives a key with the other direction.

#include <algorithm>
#include <vector>

namespace sorvid::kit {

/// The order with key first: an earlier key of its column leaves its place, the others keep their order.
template <class Key, class SameColumn>
std::vector<Key> withFirst(std::vector<Key> order, const Key& key, SameColumn sameColumn)
{
    std::erase_if(order, [&](const Key& existing) { return sameColumn(existing, key); });
    order.insert(order.begin(), key);
    return order;
}

/// The key that a click on a column's header puts first: the deciding key reversed when it is of that
/// column, else ascending, the column's key in ascending direction.
template <class Key, class SameColumn, class Reversed>
Key clickedKey(const std::vector<Key>& order, const Key& ascending, SameColumn sameColumn, Reversed reversed)
{
    if (!order.empty() && sameColumn(order.front(), ascending))
        return reversed(order.front());
    return ascending;
}

} // namespace sorvid::kit
