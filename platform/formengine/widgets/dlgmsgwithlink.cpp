#include "dlgmsgwithlink.h"

#include "prompter.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

DlgMsgWithLink::DlgMsgWithLink(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_msg1 = new QLabel(this);
    m_msg2 = new QLabel(this);
    m_link = new QLabel(this);
    for (QLabel* l : {m_msg1, m_msg2}) {
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        layout->addWidget(l);
    }
    m_link->setTextFormat(Qt::RichText);
    // Where no browser can be started, the preparer is told the address.
    connect(m_link, &QLabel::linkActivated, this,
            [this](const QString& url) { promptOpenUrl(QUrl(url), this); });
    layout->addWidget(m_link);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void DlgMsgWithLink::setMsg1(const QString& text) {
    m_msg1Text = text;
    m_msg1->setText(text);
}

void DlgMsgWithLink::setMsg2(const QString& text) {
    m_msg2Text = text;
    m_msg2->setText(text);
}

void DlgMsgWithLink::setLink(const QString& url, const QString& text) {
    m_linkUrl = url;
    const QString shown = text.isEmpty() ? url : text;
    m_link->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), shown.toHtmlEscaped()));
}

int DlgMsgWithLink::exec() {
    return promptExec(this);
}
