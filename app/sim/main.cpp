// Headless Orbit Garage: `./x sim --help` lists the options.
#include <iostream>

#include "app/runner/SimRunner.h"

int main(int argc, char** argv) {
    return RunSim(argc, argv, std::cout, std::cerr);
}
