#pragma once

#include <QThread>

class TddWebService;

// The first download worker: the Stage step, then the signed sign-in address.
class ThreadTDDGetWebAuth : public QThread {
    Q_OBJECT
public:
    ThreadTDDGetWebAuth(TddWebService* service, QObject* parent);

protected:
    void run() override;

private:
    TddWebService* webService;
};

// The second download worker, started by the callback: the Get loop with its parsing and
// storing. The callback server has set the service's inQuery before it starts.
class ThreadTDDGetData : public QThread {
    Q_OBJECT
public:
    ThreadTDDGetData(TddWebService* service, QObject* parent);

protected:
    void run() override;

private:
    TddWebService* webService;
};
