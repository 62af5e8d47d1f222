#include "dlgcouplereturn_tab1.h"

#include "prompter.h"
#include "tabwndapp.h"
#include "ui_dlgcouplereturn_tab1.h"

#include <QFileInfo>
#include <QWizard>

namespace {
bool isReturnFile(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}
} // namespace

DlgCoupleReturn_tab1::DlgCoupleReturn_tab1(TabWndApp* app, QWidget* parent)
    : PpgWizardPage(nullptr, nullptr, parent), m_app(app), ui(new Ui_DlgCoupleReturn_tab1) {
    ui->setupUi(this);
}

DlgCoupleReturn_tab1::~DlgCoupleReturn_tab1() = default;

void DlgCoupleReturn_tab1::AssociateFormData() {
    // Nothing is bound: the page reads its two edit fields itself.
}

bool DlgCoupleReturn_tab1::browseToGetFilename(QString& path) {
    QString start;
    if (m_app) {
        start = m_app->LastOpenPath.IsEmpty() ? m_app->m_config.RetPath.toQString()
                                              : m_app->LastOpenPath.toQString();
    }
    path = Prompter::instance()->openFileName(this, tr("Open Return File"), start,
                                              tr("*.r22 Return files (*.r22);;All files (*.*)"));
    return !path.isEmpty();
}

void DlgCoupleReturn_tab1::on_btnBtn1_clicked() {
    QString path;
    if (browseToGetFilename(path))
        ui->fld_Filename1->setText(path);
}

void DlgCoupleReturn_tab1::on_btnBtn2_clicked() {
    QString path;
    if (browseToGetFilename(path))
        ui->fld_Filename2->setText(path);
}

bool DlgCoupleReturn_tab1::validatePage() {
    m_strFile1 = ui->fld_Filename1->text();
    m_strFile2 = ui->fld_Filename2->text();
    if (isReturnFile(m_strFile1) && isReturnFile(m_strFile2))
        return true;
    QWidget* owner = wizard() ? wizard()->parentWidget() : nullptr;
    TabWndApp::gAppInformation(
        tr("Please make sure both return files exist in the given file path"), owner);
    return false;
}
