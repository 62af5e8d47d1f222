// The main of the benchmarks that run on the real province modules of the build.

#include "cmultiprovstaxmgr.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
