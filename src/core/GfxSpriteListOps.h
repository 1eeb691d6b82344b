#pragma once

// The list operations the sprite's child, draw and move lists and the engine's dead pass share.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quorvane {

class TSprite;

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

// Removes the items at the places (in any order; places beyond the list are ignored), closing
// the gaps in one pass from the first of them.
inline void EraseAt(std::vector<TSprite*>& List, std::vector<size_t>& Places)
{
    std::sort(Places.begin(), Places.end());
    Places.erase(std::unique(Places.begin(), Places.end()), Places.end());
    while (!Places.empty() && Places.back() >= List.size()) {
        Places.pop_back();
    }
    if (Places.empty()) {
        return;
    }
    size_t out = Places.front();
    size_t next = 0;
    for (size_t i = Places.front(); i < List.size(); ++i) {
        if (next < Places.size() && Places[next] == i) {
            ++next;
        } else {
            List[out++] = List[i];
        }
    }
    List.resize(out);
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
