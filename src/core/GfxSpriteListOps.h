#pragma once

// The list operations the sprite's child, draw and move lists and the engine's dead pass share.

#include <cstddef>
#include <vector>

namespace quorvane {

namespace sprite_lists {

// Removes the pointer, searching from the back where removals mostly happen.
template <class T>
bool EraseFromBack(std::vector<T*>& List, const void* Item)
{
    for (size_t i = List.size(); i-- > 0;) {
        if (List[i] == Item) {
            List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

// An emptied list gives its memory back, as a list that is freed with its last item.
template <class T>
void ReleaseIfEmpty(std::vector<T*>& List)
{
    if (List.empty()) {
        std::vector<T*>().swap(List);
    }
}

} // namespace sprite_lists
} // namespace quorvane
