// The main of every benchmark: the registries are filled as the program
// fills them (RegisterGame), then the benchmarks run as benchmark_main runs
// them.

#include "game/main/GameRegistration.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    RegisterGame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
