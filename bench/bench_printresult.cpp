// "printresult" over 1,000 return files: each is read, recalculated whole and summed up.

#include "benchfamily.h"
#include "tabwndapp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_PrintResult1000Files(benchmark::State& state) {
    constexpr int kFiles = 1000;
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Half single returns, half coupled returns with 40 slips per spouse.
    auto single = fixtures::newFamily(false);
    benchfamily::addSlips(*single->getMainTaxData(), 1.0);
    single->Calculate(-1, nullptr);
    auto couple = benchfamily::coupledWith40Slips();
    single->saveToFile(CString(dir.filePath("single.r22")), 1);
    couple->saveToFile(CString(dir.filePath("couple.r22")), 1);
    QFile list(dir.filePath("list.txt"));
    list.open(QIODevice::WriteOnly);
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("ret%1.r22").arg(i, 4, 10, QLatin1Char('0'));
        QFile::copy(dir.filePath(i % 2 ? "couple.r22" : "single.r22"), dir.filePath(name));
        list.write(name.toUtf8() + "\n");
    }
    list.close();

    for (auto _ : state)
        TabWndApp::CmdlinePrintResult(dir.path() + "/", dir.filePath("list.txt"));
    state.SetItemsProcessed(state.iterations() * kFiles);
    QDir::setCurrent(old);
}
BENCHMARK(BM_PrintResult1000Files)->Unit(benchmark::kMillisecond)->Iterations(3);
