// Entry point of the game.
#include <cstdio>

int main()
{
    std::printf("nothing to show yet\n");
    return 0;
}
