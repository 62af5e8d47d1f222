#include "dlgtddprogresswait.h"

#include "apputil.h"
#include "prompter.h"
#include "tabwndapp.h"
#include "tddhttpserver.h"
#include "tddwebservice.h"
#include "tddworkers.h"
#include "templateexpander.h"
#include "ui_dlgtddprogresswait.h"

#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QMutexLocker>
#include <QShowEvent>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

int s_tickMs = 1000;
int s_closeDelayMs = 3000;

QString statusFor(int step, int value, const QString& current) {
    switch (step) {
    case 10:
        return QStringLiteral("Start to token request ...");
    case 20:
        return QStringLiteral("You are about to be redirected to CRA secure server to authorize "
                              "Auto-Fill/Express-NOA ...");
    case 50:
        return QStringLiteral("Start to receive data ...");
    case 99:
        return QStringLiteral("%1 record(s) saved into tax data locally (%2).")
            .arg(qMax(0, value - 1000))
            .arg(value);
    case 1000:
        if (value == 100)
            return QStringLiteral("initial web service handshake failed, code = %1").arg(100);
        return QStringLiteral("some error occured, code = %1").arg(value);
    default:
        if (step >= 101)
            return QStringLiteral("some unpected error occured, code = %1 - %2.")
                .arg(step)
                .arg(value);
        return current;
    }
}

// The code line of the step that ended a download, opened with what happened where the CRA
// was reached but its answer did not serve.
QString failureLine(RequestFailure kind, const QString& codeLine, int code) {
    if (kind == RequestFailure::NotReached)
        return codeLine;
    return QStringLiteral("%1 Code = %2.")
        .arg(failureHeadline(kind, RequestSubject::Download, codeLine))
        .arg(code);
}

} // namespace

TddDownloadOutcome runTddDownload(short which, std::list<std::string>& sins, QWidget* parent) {
    DlgTDDProgressWait dlg(which, sins, parent);
    promptExec(&dlg);
    return dlg.outcome();
}

TddDownloadOutcome DlgTDDProgressWait::outcome() const {
    TddDownloadOutcome out;
    out.recordCount = recordCount;
    out.sinMessages = sinMessages;
    QMutexLocker lock(&m_stepLock);
    out.persons = m_persons;
    if (m_failed || (m_answered && recordCount < 0)) {
        out.end = TddDownloadOutcome::Failed;
        out.failure = withReason(m_failureStatus, m_failureReason);
    } else if (m_answered) {
        out.end = TddDownloadOutcome::Answered;
    }
    return out;
}

void DlgTDDProgressWait::personStored(const std::string& sin, bool stored, const QString& why) {
    QMutexLocker lock(&m_stepLock);
    m_persons.push_back({sin, stored, stored ? QString() : why});
}

void DlgTDDProgressWait::setFailureReason(const QString& why, RequestFailure kind) {
    QMutexLocker lock(&m_stepLock);
    m_failureReason = why;
    m_failureKind = kind;
}

void DlgTDDProgressWait::callbackRefused(const QString& why) {
    const QString text =
        QStringLiteral("A request to Varnook's sign-in address was refused: %1. Still waiting for "
                       "the CRA sign-in.")
            .arg(why);
    QMetaObject::invokeMethod(
        this,
        [this, text]() {
            m_refusedNote = text;
            showNotes();
        },
        Qt::QueuedConnection);
}

void DlgTDDProgressWait::showNotes() {
    // The note on the browser last: the address field follows it.
    QStringList notes;
    for (const QString& note : {m_refusedNote, m_noBrowserNote})
        if (!note.isEmpty())
            notes << note;
    ui->lblDetail2->setText(notes.join(QStringLiteral("\n\n")));
}

void DlgTDDProgressWait::setTimingsForTests(int tickMs, int closeDelayMs) {
    s_tickMs = tickMs > 0 ? tickMs : 1000;
    s_closeDelayMs = closeDelayMs >= 0 ? closeDelayMs : 3000;
}

DlgTDDProgressWait::DlgTDDProgressWait(short which, std::list<std::string>& sins, QWidget* parent)
    : QDialog(parent), ui(new Ui_DlgTDDProgressWait), sinList(&sins), forWhich(which) {
    ui->setupUi(this);
    // Its notes quote reasons: text, never markup.
    ui->lblDetail2->setTextFormat(Qt::PlainText);
    setWindowTitle(which == 1 ? QStringLiteral("Auto-Fill Return Progress")
                              : QStringLiteral("Express NOA Progress"));
    stepTimer = new QTimer(this);
    stepTimer->setInterval(s_tickMs);
    connect(stepTimer, &QTimer::timeout, this, &DlgTDDProgressWait::timerTimeout);
    stepTimer->start();
    closeTimer = new QTimer(this);
    closeTimer->setSingleShot(true);
    connect(closeTimer, &QTimer::timeout, this, &QWidget::close);
}

DlgTDDProgressWait::~DlgTDDProgressWait() {
    endDownload();
}

int DlgTDDProgressWait::currentStep() const {
    QMutexLocker lock(&m_stepLock);
    return curStep;
}

int DlgTDDProgressWait::currentValue() const {
    QMutexLocker lock(&m_stepLock);
    return curValue;
}

QString DlgTDDProgressWait::currentStatus() const {
    QMutexLocker lock(&m_stepLock);
    return statusText;
}

void DlgTDDProgressWait::PostMessage(int step, int value) {
    QString text;
    {
        QMutexLocker lock(&m_stepLock);
        if (m_ended)
            return;
        curStep = step;
        curValue = value;
        statusText = statusFor(step, value, statusText);
        text = statusText;
        if (step == 99)
            m_answered = true;
        if (step == 1000)
            m_failed = true;
        if (step == 1000 || (step == 99 && value < 1000))
            m_failureStatus = failureLine(m_failureKind, statusText, value);
    }
    // Widgets belong to the GUI thread: the text goes there queued, and with it the start of
    // the callback server at step 20, so it listens before the browser is sent to sign in
    // (the address is handed to the browser by a call queued after this one).
    QMetaObject::invokeMethod(
        this,
        [this, text, step]() {
            ui->lblStatus->setText(text);
            if (step == 20)
                startCallbackServer();
        },
        Qt::QueuedConnection);
}

void DlgTDDProgressWait::startCallbackServer() {
    if (!httpServer || m_ended || m_listenFailed || httpServer->isRunning())
        return;
    const int port = TddHttpServer::callbackPort();
    if (httpServer->startAndListen(port))
        return;
    m_listenFailed = true;
    const QString why = QStringLiteral("port %1 of this computer is in use by another program, so "
                                       "the CRA sign-in cannot come back to Varnook; close that "
                                       "program and try again")
                            .arg(port);
    TabWndApp::runLog(QStringLiteral("CRA download failed: ") + why);
    setFailureReason(why, RequestFailure::NotReached);
    PostMessage(1000, TddHttpServer::kPortInUse);
}

void DlgTDDProgressWait::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;

    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(currentStep());
    ui->progressBar->setTextVisible(true);
    ui->progressBar->setFormat(QStringLiteral("Loading..."));
    ui->progressBar->setAlignment(Qt::AlignCenter);

    TabWndApp* app = TabWndApp::getMainApp();
    httpServer = TddHttpServer::getInstance(app->getDBHandle(), this);
    TddWebService& service = httpServer->service();
    service.clearCancel();
    service.setForWhich("2022", forWhich);

    const CString& dataFile = app->m_config.TDDDataFile;
    if (dataFile.IsEmpty()) {
        authThread = new ThreadTDDGetWebAuth(&service, this);
        authThread->start(QThread::InheritPriority);
        return;
    }

    // A saved reply instead of the CRA: no request is sent.
    FILE* log = openTddLogFile(0);
    QByteArray text;
    if (loadFileToQStr(dataFile.toQString(), text)) {
        const std::string reply(text.constData(), size_t(text.size()));
        recordCount = forWhich == 1 ? service.parseTDDTaxData(log, reply)
                                    : service.parseNOATaxData(log, reply);
        QMutexLocker lock(&m_stepLock);
        m_answered = true;
        if (recordCount < 0)
            m_failureStatus = statusFor(99, recordCount + 1000, QString());
    }
    if (log)
        std::fclose(log);
}

void DlgTDDProgressWait::timerTimeout() {
    int step;
    QString text;
    {
        QMutexLocker lock(&m_stepLock);
        if (shownStep == curStep)
            return;
        shownStep = curStep;
        step = curStep;
        text = statusText;
        if (step == 99)
            curStep = 100;
    }
    if (step <= 98) {
        ui->progressBar->setValue(step);
        ui->lblStatus->setText(text);
        if (step == 20)
            startCallbackServer();
        return;
    }
    if (step == 99) {
        ui->lblStatus->setText(text);
        return;
    }
    stepTimer->stop();
    if (httpServer)
        httpServer->stop();
    {
        QMutexLocker lock(&m_stepLock);
        if (step != 100)
            statusText = QStringLiteral("Error happened in auto-fill, please try again later.");
        // A failure says why on a line of its own.
        if (step != 100 || recordCount < 0)
            statusText = withReason(statusText, m_failureReason);
        text = statusText;
    }
    ui->lblStatus->setText(text);
    if (step != 100 || recordCount < 0)
        showEndedByFailure();
    closeTimer->start(s_closeDelayMs);
}

void DlgTDDProgressWait::showEndedByFailure() {
    // Nothing is waited for or loaded any more: the sign-in prompt and the bar's text would
    // read as if the download still went on beside the error that ended it.
    ui->lblDetail->clear();
    m_noBrowserNote.clear();
    m_refusedNote.clear();
    ui->lblDetail2->clear();
    if (m_addressField) {
        m_addressField->clear();
        m_addressField->hide();
    }
    ui->progressBar->setTextVisible(false);
}

void DlgTDDProgressWait::signInAddressReady(const QUrl& url) {
    QMetaObject::invokeMethod(
        this, [this, url]() { openSignInAddress(url); }, Qt::QueuedConnection);
}

void DlgTDDProgressWait::openSignInAddress(const QUrl& url) {
    if (m_ended)
        return;
    // The worker queued this call as its last act; it ends within moments.
    if (authThread)
        authThread->wait();
    // Without our listener on the port the CRA's answer would go to whoever holds it.
    if (m_ended || !httpServer || !httpServer->isWaitingForToken())
        return;
    if (Prompter::instance()->openUrl(url))
        return;
    // No browser could be started: the preparer opens the address by hand while the callback
    // server keeps waiting. It carries the one-time token, so it is shown here only, never
    // logged nor put in a message box. A field of one line holds it: a label would widen the
    // window to the address's longest unbreakable part.
    m_noBrowserNote = noBrowserLead(QStringLiteral("the CRA sign-in page"), url);
    showNotes();
    if (!m_addressField) {
        m_addressField = new QLineEdit(this);
        m_addressField->setObjectName(QStringLiteral("edtSignInAddress"));
        m_addressField->setReadOnly(true);
        ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->lblDetail2) + 1,
                                         m_addressField);
    }
    m_addressField->setText(addressToOpenByHand(url));
    m_addressField->setCursorPosition(0);
}

void DlgTDDProgressWait::closeEvent(QCloseEvent* event) {
    endDownload();
    QDialog::closeEvent(event);
}

void DlgTDDProgressWait::done(int r) {
    endDownload();
    QDialog::done(r);
}

void DlgTDDProgressWait::endDownload() {
    if (m_ended)
        return;
    {
        // Taken under the step lock: a step reported meanwhile is the last one.
        QMutexLocker lock(&m_stepLock);
        m_ended = true;
    }
    stepTimer->stop();
    closeTimer->stop();
    if (!httpServer)
        return;
    TddWebService& service = httpServer->service();
    httpServer->stop();
    service.requestCancel();
    // The auth worker and any data worker the callback started are children of this dialog:
    // each is told to stop (a post in flight is given up) and waited for, so none outlives it.
    const QList<QThread*> workers = findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly);
    for (QThread* worker : workers) {
        worker->requestInterruption();
        worker->quit();
    }
    for (QThread* worker : workers)
        worker->wait();
    if (service.progressDialog() == this)
        service.setProgressDlg(nullptr);
    httpServer->setProgressDlg(nullptr);
}
