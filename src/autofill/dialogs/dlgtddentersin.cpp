#include "dlgtddentersin.h"

#include "feutil.h"
#include "tabwndapp.h"
#include "ui_dlgtddentersin.h"

DlgTDDEnterSin::DlgTDDEnterSin(std::list<std::string>& sins, QWidget* parent)
    : QDialog(parent), ui(new Ui_DlgTDDEnterSin), m_sins(sins) {
    ui->setupUi(this);
    QLineEdit* const fields[kFields] = {ui->edtSin01, ui->edtSin02, ui->edtSin03, ui->edtSin04,
                                        ui->edtSin05, ui->edtSin06, ui->edtSin07, ui->edtSin08,
                                        ui->edtSin09, ui->edtSin10};
    std::copy(std::begin(fields), std::end(fields), m_fields);
    int i = 0;
    for (const std::string& sin : m_sins) {
        if (i == kFields)
            break;
        m_fields[i++]->setText(QString::fromStdString(sin));
    }
}

DlgTDDEnterSin::~DlgTDDEnterSin() = default;

void DlgTDDEnterSin::accept() {
    m_sins.clear();
    for (QLineEdit* field : m_fields) {
        const QString text = field->text();
        if (text.isEmpty())
            continue;
        const QByteArray utf8 = text.toUtf8();
        if (!CheckSIN(CString(utf8.constData()))) {
            TabWndApp::gAppInformation(
                QStringLiteral("The S.I.N (%1) entered is invalid!").arg(text));
            return;
        }
        m_sins.push_back(utf8.toStdString());
    }
    QDialog::accept();
}
