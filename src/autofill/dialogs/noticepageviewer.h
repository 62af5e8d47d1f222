#pragma once

#include <QDialog>
#include <QList>
#include <QTextBrowser>
#include <QUrl>

#include <memory>

class Ui_NoticePageViewer;

// A browser of one page that runs no scripts (it has no script engine) and loads nothing:
// every image, style sheet or other file the page names is left out, whatever its address, and
// a link that is clicked is not followed.
class LocalPageBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit LocalPageBrowser(QWidget* parent = nullptr);
    // What the page asked for and did not get, in order.
    const QList<QUrl>& refusedResources() const { return m_refused; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QList<QUrl> m_refused;
};

// Shows a notice-of-assessment page inside the program. The page came from a web service, so
// it is never handed to the desktop's browser, which would run its scripts and fetch what it
// names.
class NoticePageViewer : public QDialog {
    Q_OBJECT
public:
    // The largest page file shown.
    static constexpr qint64 kMaxPageBytes = 16 * 1024 * 1024;

    explicit NoticePageViewer(QWidget* parent = nullptr);
    ~NoticePageViewer() override;

    // Reads the page file and lays it out under the wait cursor; false, with why, when the
    // file cannot be read or is larger than kMaxPageBytes.
    bool showPage(const QString& path, QString* why = nullptr);
    LocalPageBrowser* browser() const;

private:
    std::unique_ptr<Ui_NoticePageViewer> ui;
};
