#pragma once

#include "tddprogress.h"

#include <QDialog>
#include <QMutex>
#include <QString>

#include <list>
#include <map>
#include <memory>
#include <string>

class QTimer;
class QUrl;
class TddHttpServer;
class ThreadTDDGetWebAuth;
class Ui_DlgTDDProgressWait;

// What one download brought, for the record list.
struct TddDownloadOutcome {
    // The reply parser's count: persons walked; below 1 when nothing came.
    int recordCount = 0;
    // Notice downloads: plain SIN to the message shown for a person without a T1 notice.
    std::map<std::string, std::string> sinMessages;
};

// Runs one download of the kind (1 tax data, 2 notices) for the SINs, in the modal progress
// dialog run through the prompter, and returns what it brought. Every worker has ended when
// it returns.
TddDownloadOutcome runTddDownload(short which, std::list<std::string>& sins,
                                  QWidget* parent = nullptr);

// The modal dialog that drives one download and shows its progress. Create it on the stack
// with the kind and the SIN list, run it (promptExec), then read recordCount and sinMessages.
//
// Shown, it starts the auth worker (Stage request, sign-in address), polls the progress step
// once a second, starts the callback server at step 20 and closes three seconds after the
// last step. Cancel, Esc and closing the window stop the callback server and the workers and
// wait for them before the dialog goes, so the results are final once exec() returned. The
// download reports to it through TddProgress.
class DlgTDDProgressWait : public QDialog, public TddProgress {
    Q_OBJECT
public:
    DlgTDDProgressWait(short which, std::list<std::string>& sins, QWidget* parent = nullptr);
    ~DlgTDDProgressWait() override;

    // Records a progress step; callable from any thread.
    void PostMessage(int step, int value) override;

    short kind() const { return forWhich; }
    std::list<std::string> sins() const override { return *sinList; }
    // The last step recorded and the status text, as the next tick shows them.
    int currentStep() const;
    int currentValue() const;
    QString currentStatus() const;
    // True once the dialog ended its download (finished, failed or cancelled).
    bool downloadEnded() const override { return m_ended; }
    void setRecordCount(int count) override { recordCount = count; }
    void setSinMessage(const std::string& sin, const std::string& message) override {
        sinMessages[sin] = message;
    }
    // Hands the address to openSignInAddress on the GUI thread.
    void signInAddressReady(const QUrl& url) override;
    QObject* workerOwner() override { return this; }

    // Hands the signed sign-in address to the browser through the prompter, once the auth
    // worker that made it has ended (so the callback finds the service free); nothing after
    // the download ended. GUI thread.
    void openSignInAddress(const QUrl& url);

    void done(int r) override;

    // Tests only: the tick interval and the pause before closing (1000 and 3000 ms by
    // default).
    static void setTimingsForTests(int tickMs, int closeDelayMs);

    // Results, final once exec() returned.
    int recordCount = 0;
    std::map<std::string, std::string> sinMessages;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void timerTimeout();

private:
    // Stops the callback server and every worker, and waits for them.
    void endDownload();

    std::unique_ptr<Ui_DlgTDDProgressWait> ui;
    int curStep = 0;
    int curValue = 0;
    QString statusText;
    int shownStep = -1;
    QTimer* stepTimer = nullptr;
    QTimer* closeTimer = nullptr;
    std::list<std::string>* sinList;
    short forWhich;
    TddHttpServer* httpServer = nullptr;
    ThreadTDDGetWebAuth* authThread = nullptr;
    bool m_started = false;
    bool m_ended = false;
    mutable QMutex m_stepLock;
};
