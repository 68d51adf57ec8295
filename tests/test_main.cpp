// Runs the tests against the program that the options choose (see
// choose_program), so one table serves every platform.

#include "run_program.h"

#include <gtest/gtest.h>

#include <iostream>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!choose_program(std::vector<std::string>(argv + 1, argv + argc))) {
        std::cerr << "usage: " << argv[0] << " [gtest options] [--program=PATH] [--emulator=WORD]... [--windows]\n";
        return 2;
    }
    return RUN_ALL_TESTS();
}
