#include "uStartup.h"

int main(int argc, char* argv[]) {
    return StakorMain(argc, argv);
}
