#include "preferencedlg.h"
#include "ui_preferencedlg.h"

#include "apputil.h"
#include "feutil.h"
#include "jsonutil.h"
#include "mywaitcursor.h"
#include "prompter.h"
#include "qwebclient.h"
#include "tabwndapp.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <vector>

namespace {

CT1AppConfig& config() {
    return TabWndApp::getMainApp()->m_config;
}

// A contact choice: 0 checks the first button, 1 the second, anything else neither.
void showContact(int value, QRadioButton* first, QRadioButton* second) {
    first->setChecked(value == 0);
    second->setChecked(value == 1);
}

void takeContact(int& value, const QRadioButton* first, const QRadioButton* second) {
    if (first->isChecked())
        value = 0;
    else if (second->isChecked())
        value = 1;
}

// The layout, at any depth under the widget's own, that holds the item.
QLayout* layoutHolding(QLayout* layout, QWidget* item) {
    if (!layout)
        return nullptr;
    if (layout->indexOf(item) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* found = layoutHolding(layout->itemAt(i)->layout(), item))
            return found;
    return nullptr;
}

// Puts the note on a row of its own under the password field, from the field's caption to the
// grid's last column: the field's own cell is too narrow to show the sentence whole.
void addNoteBeside(QLineEdit* field, const QString& objectName) {
    auto* grid = qobject_cast<QGridLayout*>(
        layoutHolding(field->parentWidget() ? field->parentWidget()->layout() : nullptr, field));
    if (!grid)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(field), &row, &column, &rows, &columns);
    const int below = row + rows;
    // The rows under the field move down by one to make room.
    struct Placed {
        QLayoutItem* item;
        int row, column, rows, columns;
    };
    std::vector<Placed> moved;
    for (int i = grid->count() - 1; i >= 0; --i) {
        Placed p{nullptr, 0, 0, 1, 1};
        grid->getItemPosition(i, &p.row, &p.column, &p.rows, &p.columns);
        if (p.row < below)
            continue;
        p.item = grid->takeAt(i);
        moved.push_back(p);
    }
    for (const Placed& p : moved)
        grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
    auto* note = new QLabel(PreferenceDlg::passwordNotKeptText(), field->parentWidget());
    note->setObjectName(objectName);
    const int from = column > 0 ? column - 1 : 0;
    grid->addWidget(note, below, from, 1, grid->columnCount() - from);
}

void chooseFolder(QWidget* parent, QLineEdit* edit) {
    const QString dir = Prompter::instance()->existingDirectory(
        parent, QStringLiteral("Select Folder (need write access)"), edit->text());
    if (!dir.isEmpty())
        edit->setText(QDir::toNativeSeparators(dir));
}

// Overwrites a copy of a password before its memory is given back.
void wipe(QString& s) {
    s.fill(QLatin1Char('\0'));
    s.clear();
}

} // namespace

PreferenceDlg::PreferenceDlg(QWidget* parent) : QDialog(parent), ui(new Ui::PreferenceDlg) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Preference"));
    loadFromConfig();
    // Without a keychain the passwords live only as long as the program runs, and they are
    // never written anywhere in the clear instead: the user is told so where they are typed.
    if (TabWndApp::getMainApp()->secretStore().knownUnavailable()) {
        addNoteBeside(ui->edtEFilerPswd, QStringLiteral("lblEFilerPswdNotKept"));
        addNoteBeside(ui->edtUserPswd, QStringLiteral("lblUserPswdNotKept"));
    }
    connect(ui->btnCheckPoints, &QPushButton::clicked, this,
            &PreferenceDlg::onBtnCheckPointsClicked);
}

QString PreferenceDlg::passwordNotKeptText() {
    // Two lines of their own: a label that wraps by itself gets cut short in the dialog's grid.
    return QStringLiteral("No keychain service answers on this computer:\nthis password will not "
                          "be kept after the program closes.");
}

PreferenceDlg::~PreferenceDlg() = default;

void PreferenceDlg::loadFromConfig() {
    const CT1AppConfig& c = config();
    ui->edtFolderRetFiles->setText(c.RetPath.toQString());
    ui->edtFolderPdfFiles->setText(c.RetPdfPath.toQString());
    ui->chkPdfSavedWithRet->setChecked(c.PdfPathSameAsRet != 0);

    ui->edtBusiName->setText(c.BusinessName.toQString());
    ui->edtStreetAddr->setText(c.BusinessAddr.toQString());
    ui->edtCity->setText(c.BusinessCity.toQString());
    ui->edtProv->setText(c.BusinessProv.toQString());
    ui->edtPostcode->setText(c.BusinessPostcode.toQString());
    ui->edtPhone->setText(c.BusinessPhone.toQString());
    ui->edtEFilerID->setText(c.BusinessEFileNum.toQString());
    ui->edtEFilerPswd->setText(c.BusinessEFilePassword.toQString());
    ui->edtDiscounterID->setText(c.DiscounterCode.toQString());
    showContact(c.PreAssessment, ui->rdoPreAssessPreparer, ui->rdoPreAssessTaxPayer);
    showContact(c.PostAssessment, ui->rdoPostAssessPreparer, ui->rdoPostAssessTaxPayer);
    ui->chkInclClientLetter->setChecked(c.PrntClientLetter != 0);
    ui->chkSaveBakFile->setChecked(c.SaveBackup != 0);

    ui->edtT1013RepID->setText(c.T1013RepID.toQString());
    ui->edtT1013FirstName->setText(c.T1013RepFirstName.toQString());
    ui->edtT1013LastName->setText(c.T1013RepLastName.toQString());
    ui->edtT1013GrpID->setText(c.T1013GroupID.toQString());
    ui->edtT1013GrpName->setText(c.T1013GroupName.toQString());
    ui->edtT1013BN->setText(c.T1013BusiNumber.toQString());
    ui->edtT1013BName->setText(c.T1013BusiName.toQString());
    ui->edtT1013Addr->setText(c.T1013MailAddr.toQString());
    ui->edtT1013Phone->setText(c.T1013Phone.toQString());
    ui->edtT1013Fax->setText(c.T1013Fax.toQString());

    ui->chkFilingReport->setChecked(c.FilingReport);
    ui->edtUserEmail->setText(c.TreskoEmail.toQString());
    ui->edtUserPswd->setText(c.TreskoPswd.toQString());
    ui->edtFromEmail->setText(c.TreskoFromEmail.toQString());
}

// Texts go in exactly as typed: no trimming, no checks, empty texts included.
void PreferenceDlg::storeToConfig() {
    CT1AppConfig& c = config();
    c.RetPath = CString(ui->edtFolderRetFiles->text());
    c.RetPdfPath = CString(ui->edtFolderPdfFiles->text());
    c.PdfPathSameAsRet = ui->chkPdfSavedWithRet->isChecked() ? 1 : 0;

    c.BusinessName = CString(ui->edtBusiName->text());
    c.BusinessAddr = CString(ui->edtStreetAddr->text());
    c.BusinessCity = CString(ui->edtCity->text());
    c.BusinessProv = CString(ui->edtProv->text());
    c.BusinessPostcode = CString(ui->edtPostcode->text());
    c.BusinessPhone = CString(ui->edtPhone->text());
    c.BusinessEFileNum = CString(ui->edtEFilerID->text());
    c.BusinessEFilePassword = CString(ui->edtEFilerPswd->text());
    c.DiscounterCode = CString(ui->edtDiscounterID->text());
    takeContact(c.PreAssessment, ui->rdoPreAssessPreparer, ui->rdoPreAssessTaxPayer);
    takeContact(c.PostAssessment, ui->rdoPostAssessPreparer, ui->rdoPostAssessTaxPayer);
    c.PrntClientLetter = ui->chkInclClientLetter->isChecked() ? 1 : 0;
    c.SaveBackup = ui->chkSaveBakFile->isChecked() ? 1 : 0;

    c.T1013RepID = CString(ui->edtT1013RepID->text());
    c.T1013RepFirstName = CString(ui->edtT1013FirstName->text());
    c.T1013RepLastName = CString(ui->edtT1013LastName->text());
    c.T1013GroupID = CString(ui->edtT1013GrpID->text());
    c.T1013GroupName = CString(ui->edtT1013GrpName->text());
    c.T1013BusiNumber = CString(ui->edtT1013BN->text());
    c.T1013BusiName = CString(ui->edtT1013BName->text());
    c.T1013MailAddr = CString(ui->edtT1013Addr->text());
    c.T1013Phone = CString(ui->edtT1013Phone->text());
    c.T1013Fax = CString(ui->edtT1013Fax->text());

    c.FilingReport = ui->chkFilingReport->isChecked();
    c.TreskoEmail = CString(ui->edtUserEmail->text());
    c.TreskoPswd = CString(ui->edtUserPswd->text());
    c.TreskoFromEmail = CString(ui->edtFromEmail->text());
}

void PreferenceDlg::on_btnBrowseRetFilesFolder_clicked() {
    chooseFolder(this, ui->edtFolderRetFiles);
}

void PreferenceDlg::on_btnBrowsePdfFilesFolder_clicked() {
    chooseFolder(this, ui->edtFolderPdfFiles);
}

void PreferenceDlg::on_btnApply_clicked() {
    storeToConfig();
    TabWndApp::getMainApp()->saveConfigDB();
    accept();
}

void PreferenceDlg::on_btnCancel_clicked() {
    reject();
}

void PreferenceDlg::onBtnCheckPointsClicked() {
    const QString email = ui->edtUserEmail->text();
    QString password = ui->edtUserPswd->text();
    if (email.isEmpty() || password.isEmpty() || !checkEmail(CString(email))) {
        wipe(password);
        TabWndApp::gAppInformation(
            QStringLiteral("Please enter valid email address and password for user points."));
        return;
    }
    if (checkCount++ >= kMaxAccountChecks) {
        wipe(password);
        return;
    }

    const QString host = config().TreskoHost.toQString();
    bool sent = false;
    CString reply;
    QString reason;
    {
        MyWaitCursor wait;
        QWebClient client(CString(QStringLiteral("https://%1/api/user/verify").arg(host)), false);
        client.addQueryItem("email", CString(email));
        // The password goes into this one request and nowhere else.
        CString pw(password);
        wipe(password);
        client.addQueryItem("password", pw);
        pw.Wipe();
        client.addQueryItem("msg", "testing");
        client.addQueryItem("formname", "E-Auth");
        client.addQueryItem("sfwrver", CString(TabWndApp::s_appTitle));
        sent = client.post(reply);
        if (!sent) {
            reason = client.errorText().toQString();
            TabWndApp::runLog(QStringLiteral("E-signature account check failed: ") + reason);
        }
    }

    QString msg;
    if (sent) {
        JsonUtil json;
        json.parseString(reply.toQString());
        int points = 0;
        if (json.getIntParam(QStringLiteral("points"), points) == 0) {
            if (points < 0)
                msg = QStringLiteral("Login to %1 failed, code=%2!").arg(host).arg(points);
            else
                msg += QStringLiteral("Your account has %1 points available. [%2]")
                           .arg(points)
                           .arg(host);
        }
        QString text;
        if (json.getStrParam(QStringLiteral("subscription"), text) == 0)
            msg += QStringLiteral("\nActive subscription ends %1.").arg(text);
        if (json.getStrParam(QStringLiteral("subscriptionStatus"), text) == 0)
            msg += QStringLiteral("\nStatus: %1").arg(text);
    }
    if (msg.isEmpty())
        msg = withReason(QStringLiteral("Check account points failed, maybe network problem!"),
                         reason);
    TabWndApp::gAppInformation(msg);
}
