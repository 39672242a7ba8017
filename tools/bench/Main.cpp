#include "Harness.h"

int main(int argc, char** argv) {
    return vellmoor::bench::runAll(argc, argv);
}
