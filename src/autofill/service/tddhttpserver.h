#pragma once

#include "cstring.h"
#include "tddwebservice.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QServerSocket;
class TddProgress;
class QSqlDatabase;
class QTcpSocket;

// The local HTTP server that the CRA sign-in sends the browser back to, with the second
// token in the query. A process-wide singleton that owns the one TddWebService.
//
// It listens on 127.0.0.1 only, and only from the moment the download asks for the callback
// (startAndListen) until one token was accepted or the download ends: the first accepted
// token starts the data worker and the server stops listening. Requests must name this
// machine in their Host header; request lines and tokens are read with bounded lengths.
class TddHttpServer : public QObject {
    Q_OBJECT
public:
    // Callback ports: 46249, or 46248 in the NetFile edition.
    static constexpr int kPortEFile = 46249;
    static constexpr int kPortNetFile = 46248;
    // Longest token taken; a longer one is refused.
    static constexpr int kMaxTokenLength = 255;

    // Creates the server on the first call; on every call binds the service to the progress
    // (the dialog of the download). The server is freed when the application object goes.
    static TddHttpServer* getInstance(QSqlDatabase& db, TddProgress* progress);
    // The server when it exists, else null.
    static TddHttpServer* existingInstance();
    // The edition's callback port (or the one a test set).
    static int callbackPort();
    // Tests only: another port than the edition's (0 restores the edition's).
    static void setCallbackPortForTests(int port);

    void setProgressDlg(TddProgress* progress);
    TddWebService& service() { return webService; }

    // Starts listening for one callback (replacing a listener that exists); false when the
    // port could not be bound.
    bool startAndListen(int port);
    // Stops listening.
    void stop();
    bool isRunning() const;
    // The port listened on; 0 when the server is not listening (also after the token came).
    int listeningPort() const;
    // True while a callback token is awaited.
    bool isWaitingForToken() const { return m_waitingForToken; }

public slots:
    void dataReceived(QTcpSocket* socket, QByteArray arrData);

private:
    explicit TddHttpServer(QSqlDatabase& db);
    ~TddHttpServer() override;
    // Deletes the server; run when the application object goes.
    static void freeInstance();

    TddWebService webService;
    CString logPath;
    QServerSocket* listener = nullptr;
    // The progress of the download, and its worker owner as a guarded pointer: a dialog that
    // went without unbinding itself is never reported to.
    TddProgress* progressDlg = nullptr;
    QPointer<QObject> progressOwner;
    bool m_waitingForToken = false;

    static TddHttpServer* s_server;
    static int s_portForTests;
};
