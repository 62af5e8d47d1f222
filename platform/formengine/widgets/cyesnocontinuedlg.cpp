#include "cyesnocontinuedlg.h"

#include "prompter.h"
#include "softassert.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

CYesNoContinueDlg::CYesNoContinueDlg(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    for (auto& l : m_lines) {
        l = new QLabel(this);
        l->setWordWrap(true);
        l->hide();
        layout->addWidget(l);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Continue"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(1); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(0); });
    layout->addWidget(buttons);
}

void CYesNoContinueDlg::setMsg(int line, const QString& text, bool isLink) {
    if (line < 1 || line > 4) {
        SoftAssert::fail(QStringLiteral("question line %1 is not one of 1 to 4").arg(line));
        return;
    }
    QLabel* l = m_lines[line - 1];
    if (isLink) {
        l->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(text.toHtmlEscaped()));
        l->setTextFormat(Qt::RichText);
        l->setOpenExternalLinks(false);
        // Where no browser can be started, the preparer is told the address.
        connect(l, &QLabel::linkActivated, this,
                [this](const QString& link) { promptOpenUrl(QUrl(link), this); });
        l->setProperty("plainText", text);
    } else {
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        l->setProperty("plainText", text);
    }
    l->show();
}

QString CYesNoContinueDlg::msg(int line) const {
    if (line < 1 || line > 4)
        return QString();
    return m_lines[line - 1]->property("plainText").toString();
}

int CYesNoContinueDlg::exec() {
    return promptExec(this);
}

bool CYesNoContinueDlg::warnYesNoMsg(QWidget* parent, const QString& title, const QString& text) {
    return promptMessage(parent, QMessageBox::Warning, title, text,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}
