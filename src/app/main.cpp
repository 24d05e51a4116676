#include <cstdio>

int main() {
    std::fprintf(stderr, "tunetoy: the app is being assembled\n");
    return 1;
}
