// Stands in, on Windows, for a test that needs what only Linux has
// (tests/windows_skips.cmake names it and why).
#include <cstdio>

int main()
{
    std::printf("SKIP: %s\n", SKIP_REASON);
    return 77;
}
