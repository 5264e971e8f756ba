// The program: a thin entry over the game library.
#include "app/app_shell.h"

int main() {
    return WinMain(nullptr, nullptr, "", 1) == WINMAIN_RAN ? 0 : 1;
}
