#include "uStartup.h"

int main(int argc, char* argv[]) {
    return RunStakor(argc, argv);
}
