#include "dlgfilingresult.h"
#include "ui_dlgfilingresult.h"

#include "prompter.h"

#include <QUrl>

namespace {
// Text selectable by mouse, links reachable by mouse and by keyboard.
constexpr Qt::TextInteractionFlags kLinkFlags =
    Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;
} // namespace

DlgFilingResult::DlgFilingResult(const QString& title, QWidget* parent)
    : QDialog(parent), ui(new Ui_DlgFilingResult) {
    ui->setupUi(this);
    setWindowTitle(title);
    // Links open in the desktop's default application, through the prompter; where none can
    // be started, the preparer is told what to open by hand.
    ui->pteDetails->setOpenLinks(false);
    connect(ui->pteDetails, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { promptOpenUrl(url, this); });
    connect(ui->lblLink, &QLabel::linkActivated, this, [this](const QString& link) {
        promptOpenUrl(QUrl(link), this, QStringLiteral("the log file"));
    });
}

DlgFilingResult::~DlgFilingResult() = default;

void DlgFilingResult::setMsg(const QString& overview, const QString& details, const QString& bottom,
                             const QString& filePath) {
    ui->lblOverview->setText(overview);
    ui->pteDetails->setOpenExternalLinks(false);
    ui->pteDetails->setTextInteractionFlags(kLinkFlags);
    ui->pteDetails->setHtml(QStringLiteral("<html><body>") + details +
                            QStringLiteral("</body></html>"));
    ui->lblBottom->setText(bottom);
    // A local-file address keeps paths with blanks and other characters intact.
    QString link;
    if (!filePath.isEmpty())
        link = QStringLiteral("<a href=\"%1\">%2</a>")
                   .arg(QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                        filePath.toHtmlEscaped());
    ui->lblLink->setText(link);
    ui->lblLink->setTextFormat(Qt::RichText);
    ui->lblLink->setTextInteractionFlags(kLinkFlags);
    ui->lblLink->setOpenExternalLinks(false);
}

int DlgFilingResult::exec() {
    return promptExec(this);
}
