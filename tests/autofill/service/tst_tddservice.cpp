// The CRA download driven without its dialog: the service, the callback server and the two
// workers report to a recorder through TddProgress, against the fake CRA download service and
// the fake browser over loopback.

#include "downloadfixture.h"
#include "fakecradownload.h"
#include "fakehttpsserver.h"
#include "faketddbrowser.h"
#include "qserversocket.h"
#include "tabwndapp.h"
#include "tddhttpserver.h"
#include "tddprogress.h"
#include "tddwebservice.h"
#include "tddworkers.h"
#include "testapp.h"
#include "testca.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace downloadfixture;

const std::string kSinA = "046454286";
const std::string kSinB = "123456782";

// Records what a download reports. The sign-in address goes to the desktop's browser once the
// auth worker that made it has ended, as the progress dialog hands it on.
class Recorder : public QObject, public TddProgress {
public:
    explicit Recorder(std::list<std::string> sins) : m_sins(std::move(sins)) {}

    std::list<std::string> sins() const override { return m_sins; }
    bool downloadEnded() const override { return false; }
    void PostMessage(int step, int value) override {
        QMutexLocker lock(&m_lock);
        m_steps.push_back({step, value});
    }
    void setRecordCount(int count) override {
        QMutexLocker lock(&m_lock);
        m_recordCount = count;
    }
    void setSinMessage(const std::string& sin, const std::string& message) override {
        QMutexLocker lock(&m_lock);
        m_sinMessages[sin] = message;
    }
    void personStored(const std::string& sin, bool stored, const QString& why) override {
        QMutexLocker lock(&m_lock);
        m_persons << QStringLiteral("%1 %2%3").arg(QString::fromStdString(sin),
                                                   stored ? "stored" : "not stored: ", why);
    }
    void setFailureReason(const QString& why, RequestFailure kind) override {
        QMutexLocker lock(&m_lock);
        m_failure = why;
        m_failureKind = kind;
    }
    void callbackRefused(const QString& why) override {
        QMutexLocker lock(&m_lock);
        m_refused << why;
    }
    void signInAddressReady(const QUrl& url) override {
        QMetaObject::invokeMethod(
            this,
            [this, url]() {
                if (authWorker)
                    authWorker->wait();
                QDesktopServices::openUrl(url);
            },
            Qt::QueuedConnection);
    }
    QObject* workerOwner() override { return this; }

    QList<QPair<int, int>> steps() const {
        QMutexLocker lock(&m_lock);
        return m_steps;
    }
    bool ended() const {
        const QList<QPair<int, int>> s = steps();
        return !s.isEmpty() && (s.last().first == 99 || s.last().first == 1000);
    }
    int recordCount() const {
        QMutexLocker lock(&m_lock);
        return m_recordCount;
    }
    std::map<std::string, std::string> sinMessages() const {
        QMutexLocker lock(&m_lock);
        return m_sinMessages;
    }
    // "SIN stored" or "SIN not stored: why", in the order told.
    QStringList persons() const {
        QMutexLocker lock(&m_lock);
        return m_persons;
    }
    QString failure() const {
        QMutexLocker lock(&m_lock);
        return m_failure;
    }
    RequestFailure failureKind() const {
        QMutexLocker lock(&m_lock);
        return m_failureKind;
    }
    QStringList refused() const {
        QMutexLocker lock(&m_lock);
        return m_refused;
    }
    // Waits for every worker this recorder owns.
    void waitForWorkers() {
        for (QThread* worker : findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly))
            worker->wait();
    }

    QThread* authWorker = nullptr;

private:
    std::list<std::string> m_sins;
    mutable QMutex m_lock;
    QList<QPair<int, int>> m_steps;
    int m_recordCount = 0;
    std::map<std::string, std::string> m_sinMessages;
    QStringList m_persons;
    QString m_failure;
    RequestFailure m_failureKind = RequestFailure::NotReached;
    QStringList m_refused;
};

int rows(const char* table) {
    QSqlQuery q(TestApp::app()->getDBHandle());
    q.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
    return q.next() ? q.value(0).toInt() : -1;
}

FakeCraDownload::Person person(const std::string& sin, const QByteArray& summary = QByteArray()) {
    FakeCraDownload::Person p;
    p.sin = QByteArray::fromStdString(sin);
    p.summary = summary;
    return p;
}

using Steps = QList<QPair<int, int>>;

// Another local program that floods a port with new connections that never send anything, from
// a thread of its own as another process would: either five new ones every millisecond, each
// kept until `most` newer ones are open, or one loop that keeps `most` open and opens a new one
// for each the server closes.
class Flood {
public:
    enum Shape { FiveAMillisecond, KeptOpen };
    Flood(int port, Shape shape, size_t held)
        : m_thread([this, port, shape, held]() { run(port, shape, held); }) {}
    ~Flood() {
        m_stop = true;
        m_thread.join();
    }
    int opened() const { return m_opened; }

private:
    void run(int port, Shape shape, size_t most) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(quint16(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        auto open = [&]() {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd >= 0) {
                ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
                ++m_opened;
            }
            return fd;
        };
        if (shape == KeptOpen) {
            std::vector<pollfd> held(most);
            for (pollfd& p : held)
                p = pollfd{open(), POLLIN, 0};
            while (!m_stop) {
                if (::poll(held.data(), held.size(), 10) <= 0)
                    continue;
                for (pollfd& p : held) {
                    if (p.revents != 0) {
                        ::close(p.fd);
                        p = pollfd{open(), POLLIN, 0};
                    }
                }
            }
            for (const pollfd& p : held)
                ::close(p.fd);
        } else {
            std::deque<int> held;
            auto next = std::chrono::steady_clock::now();
            while (!m_stop) {
                for (int i = 0; i < 5; ++i) {
                    held.push_back(open());
                    if (held.size() > most) {
                        ::close(held.front());
                        held.pop_front();
                    }
                }
                next += std::chrono::milliseconds(1);
                std::this_thread::sleep_until(next);
            }
            for (int fd : held)
                ::close(fd);
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_opened{0};
    std::thread m_thread;
};

// The browser the sign-in sends back, a program of its own: it connects, sends its whole
// request at once and reads the answer to its end (empty when the connection was closed
// unanswered). It gives up after half a minute without progress.
QByteArray browse(int port, const QByteArray& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return QByteArray();
    const timeval limit{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
        ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) ==
            ssize_t(request.size())) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, int(got));
    }
    ::close(fd);
    return answer;
}

} // namespace

class TstTddService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void download_data();
    void download();
    void repliesAreCheckedBeforeParsing_data();
    void repliesAreCheckedBeforeParsing();
    void itemsComeFromTheParsedElements_data();
    void itemsComeFromTheParsedElements();
    void callbackTakenWhileALocalProgramFloodsThePort_data();
    void callbackTakenWhileALocalProgramFloodsThePort();

private:
    TestCA m_ca;
    std::unique_ptr<FakeHttpsServer> m_server;
    std::unique_ptr<FakeCraDownload> m_cra;
    std::unique_ptr<FakeTddBrowser> m_browser;
};

void TstTddService::initTestCase() {
    QString problem;
    m_server = startFakeAndProgram(m_ca, problem);
    QVERIFY2(m_server, qPrintable(problem));
    TddWebService::setWaitsForTests(50, 0);
}

void TstTddService::init() {
    m_cra = std::make_unique<FakeCraDownload>(*m_server, kSoftwareCode, kTaxDataKey, kNoticeKey);
    m_cra->setSignIn(kSignInHost, kSignInPath);
    m_browser = std::make_unique<FakeTddBrowser>(*m_cra);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), m_browser.get(), "open");
}

void TstTddService::cleanup() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TstTddService::download_data() {
    QTest::addColumn<short>("which");
    QTest::addColumn<QList<int>>("getCodes");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("table");
    // Stage (5, 10, 15), the sign-in address (20), the callback (25, 30, 40), each Get (50 and
    // 55, then 56 after a "not ready" reply; 60 and 65 for the second), the parse (80, 81, and
    // 85 and 90 for each person matched) and the end (99 with 1000 plus the count).
    QTest::newRow("tax data, ready at the second Get")
        << short(1) << QList<int>{0, 20}
        << Steps{{5, 0},  {10, 0}, {15, 0}, {20, 0}, {25, 0},   {30, 0}, {40, 0},
                 {50, 0}, {55, 0}, {56, 0}, {60, 0}, {65, 0},   {80, 0}, {81, 0},
                 {85, 0}, {90, 0}, {85, 0}, {90, 0}, {99, 1002}}
        << "tb_taxdata";
    QTest::newRow("notices, ready at once")
        << short(2) << QList<int>{20}
        << Steps{{5, 0},  {10, 0}, {15, 0}, {20, 0}, {25, 0}, {30, 0}, {40, 0}, {50, 0},
                 {55, 0}, {80, 0}, {81, 0}, {85, 0}, {90, 0}, {85, 0}, {90, 0}, {99, 1002}}
        << "tb_taxnoa";
}

void TstTddService::download() {
    QFETCH(short, which);
    QFETCH(QList<int>, getCodes);
    QFETCH(QString, table);
    QSqlQuery q(TestApp::app()->getDBHandle());
    QVERIFY(q.exec("delete from " + table));
    m_cra->setPersons({person(kSinA, "We assessed your return as filed"), person(kSinB)});
    m_cra->setGetCodes(getCodes);

    Recorder recorder({kSinA, kSinB});
    TddHttpServer* server = TddHttpServer::getInstance(TestApp::app()->getDBHandle(), &recorder);
    TddWebService& service = server->service();
    service.clearCancel();
    service.setForWhich("2022", which);
    QVERIFY(server->startAndListen(0));
    m_browser->setCallback(server->listeningPort(), which == 1 ? "/taxdata" : "/expnoa");

    auto* auth = new ThreadTDDGetWebAuth(&service, &recorder);
    recorder.authWorker = auth;
    auth->start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.ended(), 30000);
    recorder.waitForWorkers();
    server->setProgressDlg(nullptr);

    QVERIFY2(m_cra->problems().isEmpty(), qPrintable(m_cra->problems().join("; ")));
    QVERIFY2(m_browser->signInProblem().isEmpty(), qPrintable(m_browser->signInProblem()));
    QTEST(recorder.steps(), "steps");
    QCOMPARE(recorder.recordCount(), 2);
    QCOMPARE(rows(table.toLatin1().constData()), 2);
    // Only notices carry a message for a person without a T1 notice.
    std::map<std::string, std::string> messages;
    if (which == 2)
        messages = {{kSinA, "For tax payer (S.I.N. 046454286), We assessed your return as filed."},
                    {kSinB, "For tax payer (S.I.N. 123456782), no message presents."}};
    QVERIFY(recorder.sinMessages() == messages);
    QCOMPARE(recorder.persons(), (QStringList{"046454286 stored", "123456782 stored"}));
    QCOMPARE(recorder.failure(), QString());
    // One token per download: the server stopped listening when it took it, and the service
    // is free for the next download.
    QVERIFY(!server->isWaitingForToken());
    QVERIFY(!service.isInQuery());
    server->stop();
}

namespace {

QByteArray envelope(const QByteArray& inner, const QByteArray& encoding = "UTF-8") {
    return "<?xml version=\"1.0\" encoding=\"" + encoding +
           "\"?><soapenv:Envelope "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>" +
           inner + "</soapenv:Body></soapenv:Envelope>";
}

QByteArray sinHash(const std::string& sin) {
    return QCryptographicHash::hash(QByteArray::fromStdString(sin), QCryptographicHash::Sha256)
        .toHex();
}

// Parses a delivered reply of the kind as the data worker does, reporting to recorder.
int parse(Recorder& recorder, short which, const QByteArray& reply) {
    TddHttpServer* server = TddHttpServer::getInstance(TestApp::app()->getDBHandle(), &recorder);
    TddWebService& service = server->service();
    service.clearCancel();
    service.setForWhich("2022", which);
    const std::string text = reply.toStdString();
    const int n = which == 1 ? service.parseTDDTaxData(nullptr, text)
                             : service.parseNOATaxData(nullptr, text);
    server->setProgressDlg(nullptr);
    return n;
}

} // namespace

void TstTddService::repliesAreCheckedBeforeParsing_data() {
    QTest::addColumn<short>("which");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("why");
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    QTest::newRow("tax data nested 100,000 deep")
        << short(1) << envelope(deep) << "the reply nests more than 256 elements deep";
    QTest::newRow("notices not well-formed")
        << short(2) << QByteArray("<soapenv:Envelope><soapenv:Body></soapenv:Envelope>")
        << "the reply is not well-formed XML";
    QTest::newRow("a document type declaration")
        << short(1)
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><x>&a;</x>")
        << "the reply holds a document type declaration";
}

// The XML library never sees a reply that could overwhelm it: the reply check refuses it first,
// as an unreadable reply, with why.
void TstTddService::repliesAreCheckedBeforeParsing() {
    QFETCH(short, which);
    QFETCH(QByteArray, reply);
    QFETCH(QString, why);
    Recorder recorder({kSinA});
    QCOMPARE(parse(recorder, which, reply), -2);
    QVERIFY2(recorder.failure().startsWith("the CRA's answer could not be read: " + why),
             qPrintable(recorder.failure()));
    QVERIFY(recorder.persons().isEmpty());
    // The token replies of Stage and Get pass the same check.
    std::string text = reply.toStdString();
    StructTDDSoapResult result;
    QCOMPARE(
        parseTDDTokenSoapResponseResult(text, "StageTDDEFileResponse", "TokenIdentifier", &result),
        1);
    QCOMPARE(result.errorText, CString("response parse error"));
    QVERIFY2(result.reason.contains(why), qPrintable(result.reason));
}

void TstTddService::itemsComeFromTheParsedElements_data() {
    QTest::addColumn<short>("which");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray a =
        "<IndividualTaxpayerIdentifier>" + sinHash(kSinA) + "</IndividualTaxpayerIdentifier>";
    const QByteArray b =
        "<IndividualTaxpayerIdentifier>" + sinHash(kSinB) + "</IndividualTaxpayerIdentifier>";
    // The first item names the item element in its text and in a comment, the second has a
    // longer prefix, and a name is written in Latin-1: cut out of the text, the first item
    // would have spoiled the second.
    QTest::newRow("tax data")
        << short(1)
        << envelope("<ns2:GetTDDEFileResponse xmlns:ns2=\"x\" xmlns:ns10=\"x\">"
                    "<ReturnCode>20</ReturnCode><ns2:EFileTaxDataDelivery><ns2:EFileTaxData>"
                    "<ns2:EFileIndividualIncomeTaxDataItem>" +
                        a +
                        "<Note>EFileIndividualIncomeTaxDataItem L\xe9vesque</Note><!-- "
                        "</ns2:EFileIndividualIncomeTaxDataItem> --></"
                        "ns2:EFileIndividualIncomeTaxDataItem><ns10:"
                        "EFileIndividualIncomeTaxDataItem>" +
                        b +
                        "</ns10:EFileIndividualIncomeTaxDataItem></ns2:EFileTaxData></"
                        "ns2:EFileTaxDataDelivery></ns2:GetTDDEFileResponse>",
                    "ISO-8859-1");
    QTest::newRow("notices")
        << short(2)
        << envelope("<GetNOAResponse><ReturnCode>20</ReturnCode><NoticeOfAssessment>"
                    "<NoticeOfAssessmentData><NoticeOfAssessmentItem>" +
                    a +
                    "<AssessmentSummaryText xml:lang=\"en\">NoticeOfAssessmentItem "
                    "L\xc3\xa9vesque</AssessmentSummaryText></NoticeOfAssessmentItem>"
                    "<NoticeOfAssessmentItem>" +
                    b +
                    "</NoticeOfAssessmentItem></NoticeOfAssessmentData>"
                    "</NoticeOfAssessment></GetNOAResponse>");
}

// Each person's stored record is its own item, taken from the parsed reply.
void TstTddService::itemsComeFromTheParsedElements() {
    QFETCH(short, which);
    QFETCH(QByteArray, reply);
    const QString table = which == 1 ? "tb_taxdata" : "tb_taxnoa";
    QSqlQuery q(TestApp::app()->getDBHandle());
    QVERIFY(q.exec("delete from " + table));
    Recorder recorder({kSinA, kSinB});
    QCOMPARE(parse(recorder, which, reply), 2);
    QCOMPARE(recorder.persons(), (QStringList{"046454286 stored", "123456782 stored"}));
    for (const std::string& sin : {kSinA, kSinB}) {
        QVERIFY(q.exec(QStringLiteral("select d.data1 from %1 d, tb_taxpayers p where d.uid=p.id "
                                      "and p.sin='%2'")
                           .arg(table, QString::fromStdString(sin))));
        QVERIFY(q.next());
        const QString stored = q.value(0).toString();
        const QString other = QString::fromLatin1(sinHash(sin == kSinA ? kSinB : kSinA));
        QVERIFY2(stored.contains(QString::fromLatin1(sinHash(sin))) && !stored.contains(other),
                 qPrintable(stored));
        if (sin == kSinA)
            QVERIFY2(stored.contains(QStringLiteral("L\u00e9vesque")), qPrintable(stored));
    }
}

void TstTddService::callbackTakenWhileALocalProgramFloodsThePort_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("held");
    const int beyond = QServerSocket::kMaxConnections + 100;
    QTest::newRow("five new connections a millisecond") << int(Flood::FiveAMillisecond) << 100;
    QTest::newRow("one loop keeping a hundred open") << int(Flood::KeptOpen) << 100;
    // More than the house holds: newcomers close the unfinished ones that waited longest.
    QTest::newRow("five a millisecond, more held than the house")
        << int(Flood::FiveAMillisecond) << beyond;
}

// Connections that never send anything come faster than the server can read: the callback,
// which comes whole, is never the one closed to make room, and its token is taken. Several
// downloads in a row, so that luck cannot carry them all.
void TstTddService::callbackTakenWhileALocalProgramFloodsThePort() {
    QFETCH(int, shape);
    QFETCH(int, held);
    // Under way: a loop that keeps its connections open has opened them all.
    const int underway = shape == Flood::FiveAMillisecond ? 1000 : held;
    Recorder recorder({kSinA});
    TddHttpServer* server = TddHttpServer::getInstance(TestApp::app()->getDBHandle(), &recorder);
    TddWebService& service = server->service();
    service.enterInQuery(); // no data worker here
    const auto restore = qScopeGuard([&]() {
        server->stop();
        service.leaveOutQuery();
        server->setProgressDlg(nullptr);
    });
    for (int round = 1; round <= 5; ++round) {
        QVERIFY(server->startAndListen(0));
        const int port = server->listeningPort();
        Flood flood(port, Flood::Shape(shape), size_t(held));
        QTRY_VERIFY_WITH_TIMEOUT(flood.opened() >= underway, 60000);

        const QByteArray token = "flood" + QByteArray::number(round) + "token";
        const QByteArray request = "GET /taxdata?t=" + token +
                                   " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                                   "\r\n\r\n";
        QByteArray answer;
        std::atomic<bool> answered{false};
        std::thread browser([&]() {
            answer = browse(port, request);
            answered = true;
        });
        const auto joinBrowser = qScopeGuard([&]() { browser.join(); });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 90000);
        QVERIFY2(answer.startsWith("HTTP/1.0 200 OK\nContent-Type: text/html\n"),
                 qPrintable(QStringLiteral("round %1: %2")
                                .arg(round)
                                .arg(QString::fromLatin1(answer.left(200)))));
        QCOMPARE(QByteArray::fromStdString(service.tokenA), token);
        QVERIFY(recorder.refused().isEmpty());
    }
}

// The callback server is freed with the application object.
int main(int argc, char** argv) {
    int result = 0;
    {
        TestApp testApp(argc, argv, TestApp::NotStarted);
        TstTddService tc;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&tc, argc, argv);
        if (!TddHttpServer::existingInstance()) {
            qCritical("the tests made no callback server");
            return 1;
        }
    }
    if (TddHttpServer::existingInstance()) {
        qCritical("the callback server outlived the application object");
        return 1;
    }
    return result;
}

#include "tst_tddservice.moc"
