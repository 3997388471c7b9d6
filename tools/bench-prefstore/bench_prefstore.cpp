// Loads and saves one settings file with the preference store.
//
//   bench-prefstore [benchmark flags] FILE        time LoadXML and SaveXML on FILE, and the
//                                                 same from and to text in memory
//   bench-prefstore --peak-memory FILE            load FILE once and print the growth of the
//                                                 peak resident size in bytes
#include "prefstore/containers.h"
#include "prefstore/xmldictionary.h"
#include "support/peakmemory.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using prefstore::Dictionary;
using prefstore::DictionaryRef;
using prefstore::FileReference;

namespace {

// Set by main before peakMemory or any benchmark runs; every function here reads it.
QString benchFile;

// Ends the process on a failed load, so no benchmark ever times or reports a load that did not
// happen.
DictionaryRef loadOnce()
{
    const DictionaryRef dictionary = Dictionary::create();
    if (!XMLDictionary::LoadXML(dictionary, FileReference{benchFile})) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(benchFile));
        std::exit(1);
    }
    return dictionary;
}

void LoadFile(benchmark::State &state)
{
    for (auto _ : state) {
        DictionaryRef dictionary = loadOnce();
        benchmark::DoNotOptimize(dictionary);
    }
    // Throughput is iterations times the file size, with the size read once after the timed loop.
    state.SetBytesProcessed(state.iterations() * QFile(benchFile).size());
}

void LoadText(benchmark::State &state)
{
    QFile file(benchFile);
    if (!file.open(QIODevice::ReadOnly))
        std::exit(1);
    // The file is read once, outside the loop, so only parsing from memory is timed; LoadXML's
    // result is not checked here.
    const QByteArray text = file.readAll();
    for (auto _ : state) {
        const DictionaryRef dictionary = Dictionary::create();
        XMLDictionary::LoadXML(dictionary, text);
        benchmark::DoNotOptimize(dictionary);
    }
}

void SaveFile(benchmark::State &state)
{
    const DictionaryRef dictionary = loadOnce();
    // Every iteration overwrites the same file; the folder and the file go when `folder` is
    // destroyed after the run. A failed save marks the run as an error instead of ending it.
    QTemporaryDir folder;
    const FileReference target{folder.filePath(QStringLiteral("saved.plist"))};
    for (auto _ : state) {
        if (!XMLDictionary::SaveXML(dictionary, target))
            state.SkipWithError("SaveXML failed");
    }
}

void ExportString(benchmark::State &state)
{
    const DictionaryRef dictionary = loadOnce();
    for (auto _ : state) {
        // Times only the export to text in memory; DoNotOptimize keeps the result from being
        // discarded.
        QByteArray text = XMLDictionary::ExportXMLString(dictionary);
        benchmark::DoNotOptimize(text);
    }
}

int peakMemory()
{
    // Peak resident size never falls, so the difference is the growth caused by the load. It is
    // printed in bytes: a 2048 KB growth prints 2097152.
    const long before = testsupport::peakResidentKilobytes();
    DictionaryRef dictionary = loadOnce();
    const long after = testsupport::peakResidentKilobytes();
    std::printf("%ld\n", (after - before) * 1024);
    return 0;
}

} // namespace

BENCHMARK(LoadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadText)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportString)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Checked before benchmark::Initialize, so the library never sees this flag. Initialize strips
    // the flags it knows, which leaves argc at 2 for a valid call.
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) {
        benchFile = QString::fromLocal8Bit(argv[2]);
        return peakMemory();
    }
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [benchmark flags] FILE | --peak-memory FILE\n", argv[0]);
        return 2;
    }
    benchFile = QString::fromLocal8Bit(argv[1]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
