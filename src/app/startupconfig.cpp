#include "startupconfig.h"

#include "tabwndapp.h"

#include <QDir>

StartupConfig::StartupConfig() {
    registerSwitch("Allow2nd", &Allow2nd);
    registerSwitch("MODEDEBUG", &MODEDEBUG);
}

void StartupConfig::setDefaultValue(const CString& programFolder, const CString& docFolder) {
    Q_UNUSED(programFolder);
    ResourcePath = TabWndApp::resourceFolder();
    RetPath = QDir::toNativeSeparators(docFolder.toQString() + "/data");
    RetPdfPath = RetPath;
    NoaPath = QDir::toNativeSeparators(docFolder.toQString() + "/data" + "/noa1");
}
