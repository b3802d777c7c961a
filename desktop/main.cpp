// KARVEL2.EXE, the desktop.

#include "desktop/desktop.h"

int main(int argc, char** argv) {
    desktop::DesktopMain(argc, argv);
}
