// Printing a coupled return (40 slips per spouse) to PDF with the report engine, the virtual
// machine warm: each iteration is one print job of the bridge, from the saved file to the PDF.

#include "benchfamily.h"
#include "cmultiprovstaxmgr.h"
#include "javavmenv.h"
#include "tabwndapp.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
QString g_returnFile;
QString g_outFolder;

void printOnce(benchmark::State& state, bool spouse) {
    CString path(g_returnFile);
    CString pdf;
    const QByteArray out = g_outFolder.toUtf8();
    if (JavaVMEnv::getInstance()->doJob(path, spouse, 0, 0, 0, out.constData(), pdf) != 0)
        state.SkipWithError("print failed");
}
} // namespace

static void BM_PrintCoupledMain(benchmark::State& state) {
    for (auto _ : state)
        printOnce(state, false);
}
BENCHMARK(BM_PrintCoupledMain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void BM_PrintCoupledBoth(benchmark::State& state) {
    for (auto _ : state) {
        printOnce(state, false);
        printOnce(state, true);
    }
}
BENCHMARK(BM_PrintCoupledBoth)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    TabWndApp* app = TabWndApp::initMainApp(argc, argv);
    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR));
    CT1AppConfig& c = app->m_config;
    c.JVMPATH = CString(QStringLiteral(JVM_LIBRARY));
    c.JAVACLASSPATH = CString(QStringLiteral(ENGINE_JAR ":" LIBRARY_JARS));
    g_outFolder = dir.filePath(QStringLiteral("pdf"));
    c.PDFPATH = CString(g_outFolder);

    auto couple = benchfamily::coupledWith40Slips();
    g_returnFile = dir.filePath(QStringLiteral("couple.r22"));
    if (couple->saveToFile(CString(g_returnFile), 1) != 0 ||
        JavaVMEnv::getInstance()->Init() != 0) {
        std::fprintf(stderr, "bench_print: no return file or no report engine: %s\n",
                     JavaVMEnv::getInstance()->lastError().toQString().toLocal8Bit().constData());
        return 1;
    }
    // The first print loads the engine's classes; the benchmarks time the prints after it.
    CString path(g_returnFile), pdf;
    const QByteArray out = g_outFolder.toUtf8();
    if (JavaVMEnv::getInstance()->doJob(path, false, 0, 0, 0, out.constData(), pdf) != 0)
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete app;
    return 0;
}
