#include "dlgfilingterm.h"
#include "ui_dlgfilingterm.h"

#include "prompter.h"

#include <QFile>
#include <QPushButton>
#include <QUrl>

namespace {
constexpr Qt::TextInteractionFlags kLinkFlags =
    Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;
} // namespace

// The terms texts live in this static library; their resources must be registered by hand.
static void initTermsResources() {
    Q_INIT_RESOURCE(terms);
}

DlgFilingTerm::DlgFilingTerm(int kind, QWidget* parent)
    : QDialog(parent), m_kind(kind), ui(new Ui_DlgFilingTerm) {
    initTermsResources();
    ui->setupUi(this);
    // Links open in the desktop's browser, through the prompter; where none can be started,
    // the preparer is told the address.
    ui->fld_term->setOpenLinks(false);
    connect(ui->fld_term, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { promptOpenUrl(url, this); });
    connect(ui->lblLink, &QLabel::linkActivated, this,
            [this](const QString& link) { promptOpenUrl(QUrl(link), this); });
}

DlgFilingTerm::~DlgFilingTerm() = default;

void DlgFilingTerm::setMsg(const QString& prompt, const QString& link, const QString& title,
                           const char* resourcePath) {
    setWindowTitle(title);

    const QString escaped = link.toHtmlEscaped();
    ui->lblLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(escaped, escaped));
    ui->lblLink->setTextFormat(Qt::RichText);
    ui->lblLink->setTextInteractionFlags(kLinkFlags);
    ui->lblLink->setOpenExternalLinks(false);

    // A resource that cannot be read leaves the terms empty; the dialog works as usual.
    QByteArray terms;
    QFile file(QString::fromUtf8(resourcePath ? resourcePath : ""));
    if (file.open(QIODevice::ReadOnly))
        terms = file.readAll();
    ui->fld_term->setOpenExternalLinks(false);
    ui->fld_term->setTextInteractionFlags(kLinkFlags);
    ui->fld_term->setHtml(QString::fromUtf8(terms));

    // The prompt may come from a CRA reply: shown as the text it is, never as markup (a reply
    // could otherwise show local pictures or links of its choosing).
    ui->lblAgree->setTextFormat(Qt::PlainText);
    ui->lblAgree->setText(prompt);
}

void DlgFilingTerm::setHeader(const QString& heading, const QString& subheading) {
    if (!heading.isEmpty())
        ui->lblHeader1->setText(heading);
    if (!subheading.isEmpty())
        ui->lblHeader2->setText(subheading);
}

void DlgFilingTerm::on_buttonBox_clicked(QAbstractButton* button) {
    if (button == ui->buttonBox->button(QDialogButtonBox::Cancel))
        reject();
    else if (button == ui->buttonBox->button(QDialogButtonBox::Ok) &&
             ui->fld_bAgree->checkState() == Qt::Checked)
        accept();
}

int DlgFilingTerm::exec() {
    return promptExec(this);
}
