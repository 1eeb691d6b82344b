#include <cstdio>

int main()
{
    std::puts("Quorvane: the game window is not built yet.");
    return 0;
}
