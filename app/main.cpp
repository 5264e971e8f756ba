// The program: a thin entry over the game library.
#include "app/app_shell.h"

int main() {
    WinMain(nullptr, nullptr, "", 1);
    return 0;
}
