#pragma once

#include "tddprogress.h"

#include <QDialog>
#include <QMutex>
#include <QString>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QTimer;
class QUrl;
class TddHttpServer;
class ThreadTDDGetWebAuth;
class Ui_DlgTDDProgressWait;

// What became of one person of the CRA's answer whose SIN was asked for.
struct TddPersonOutcome {
    std::string sin;
    bool stored = false;
    QString why; // when not stored
};

// What one download brought, for the record list.
struct TddDownloadOutcome {
    enum End {
        Cancelled, // the preparer stopped it before it ended
        Failed,    // no usable answer came from the CRA; failure says why
        Answered   // the CRA answered with its data (which may hold no record)
    };
    End end = Cancelled;
    // The persons stored; negative when the answer could not be read.
    int recordCount = 0;
    // Notice downloads: plain SIN to the message shown for a person without a T1 notice.
    std::map<std::string, std::string> sinMessages;
    // Each person of the answer that was asked for, in the answer's order.
    std::vector<TddPersonOutcome> persons;
    // Failed: the failing step's status text, with the reason on a line of its own.
    QString failure;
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
    void personStored(const std::string& sin, bool stored, const QString& why) override;
    void setFailureReason(const QString& why, RequestFailure kind) override;
    void callbackRefused(const QString& why) override;
    // Hands the address to openSignInAddress on the GUI thread.
    void signInAddressReady(const QUrl& url) override;
    QObject* workerOwner() override { return this; }

    // Hands the signed sign-in address to the browser through the prompter, once the auth
    // worker that made it has ended (so the callback finds the service free); nothing after
    // the download ended. Where no browser could be started, the window says so and shows the
    // address to open by hand, and the download goes on waiting for the sign-in. GUI thread.
    void openSignInAddress(const QUrl& url);

    void done(int r) override;

    // Tests only: the tick interval and the pause before closing (1000 and 3000 ms by
    // default).
    static void setTimingsForTests(int tickMs, int closeDelayMs);

    // Results, final once exec() returned.
    int recordCount = 0;
    std::map<std::string, std::string> sinMessages;
    // What the record list is told, final once exec() returned.
    TddDownloadOutcome outcome() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void timerTimeout();

private:
    // Stops the callback server and every worker, and waits for them.
    void endDownload();
    // The window as a download that failed leaves it: only the status line says what happened.
    void showEndedByFailure();
    // Puts the note on a refused callback and the one on a browser that could not be started,
    // those that were made, under the sign-in prompt.
    void showNotes();
    // Listens for the sign-in's callback; when another program holds the port, the download
    // ends with the reason (the sign-in is then never opened, so no token goes elsewhere).
    void startCallbackServer();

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
    bool m_listenFailed = false;
    // GUI thread only: the notes under the sign-in prompt and, where no browser could be
    // started, the field with the sign-in address to open by hand.
    QString m_noBrowserNote;
    QString m_refusedNote;
    QLineEdit* m_addressField = nullptr;
    // Read by the download's threads: set once, when the download ends.
    std::atomic<bool> m_ended{false};
    // Guarded by m_stepLock: what the download told besides its steps.
    bool m_answered = false; // the final step 99 came, or a saved reply was parsed
    bool m_failed = false;   // the final step 1000 came
    QString m_failureStatus; // the status text of the failing step
    QString m_failureReason;
    RequestFailure m_failureKind = RequestFailure::NotReached;
    std::vector<TddPersonOutcome> m_persons;
    mutable QMutex m_stepLock;
};
