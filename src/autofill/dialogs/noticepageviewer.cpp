#include "noticepageviewer.h"
#include "ui_noticepageviewer.h"

#include "mywaitcursor.h"

#include <QFile>
#include <QTextCodec>

LocalPageBrowser::LocalPageBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant LocalPageBrowser::loadResource(int, const QUrl& name) {
    m_refused << name;
    return QVariant();
}

NoticePageViewer::NoticePageViewer(QWidget* parent) : QDialog(parent), ui(new Ui_NoticePageViewer) {
    ui->setupUi(this);
}

NoticePageViewer::~NoticePageViewer() = default;

LocalPageBrowser* NoticePageViewer::browser() const {
    return ui->pageBrowser;
}

bool NoticePageViewer::showPage(const QString& path, QString* why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    const QByteArray bytes = file.read(kMaxPageBytes + 1);
    if (bytes.size() > kMaxPageBytes) {
        if (why)
            *why = QStringLiteral("the page is larger than %1 MB").arg(kMaxPageBytes >> 20);
        return false;
    }
    // A large page takes a moment to lay out.
    MyWaitCursor wait;
    const QTextCodec* codec = QTextCodec::codecForHtml(bytes, QTextCodec::codecForMib(106));
    ui->pageBrowser->setHtml(codec->toUnicode(bytes));
    return true;
}
