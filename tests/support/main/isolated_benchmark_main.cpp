// The entry point of the benchmarks that walk the process list: each runs as process 1 of a
// process-id namespace of its own (where one can be made), so the processes it counts are exactly
// the ones it starts. Like the tests, it runs with a home of its own in the build folder.
#include "support/main/testshome.h"
#include "support/process.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    useTestsHome();
    if (!testsupport::insideOwnProcessNamespace())
        testsupport::rerunInOwnProcessNamespace(argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
