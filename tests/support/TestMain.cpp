// The main of every test binary: each run gets a fresh working folder of its
// own, so tests that write files by fixed names never meet the files of a
// test running beside them. The registries are filled as the program fills
// them (RegisterGame) before any test runs.

#include "game/main/GameRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    ::testing::InitGoogleTest(&argc, argv);
    RegisterGame();

    std::error_code error;
    const fs::path home = fs::current_path(error);
    const fs::path own = home / ("run_" + std::to_string(getpid()));
    fs::create_directories(own, error);
    const bool moved = !error && chdir(own.c_str()) == 0;

    const int result = RUN_ALL_TESTS();

    if (moved && chdir(home.c_str()) == 0)
        fs::remove_all(own, error);
    return result;
}
