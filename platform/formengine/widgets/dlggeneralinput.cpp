#include "dlggeneralinput.h"

#include "prompter.h"
#include "softassert.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

dlgGeneralInput::dlgGeneralInput(const QString& title, QWidget* parent, bool secret)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    for (auto& m : m_msgs) {
        m = new QLabel(this);
        m->setWordWrap(true);
        m->hide();
    }
    layout->addWidget(m_msgs[0]);
    layout->addWidget(m_msgs[1]);
    m_input = new QLineEdit(this);
    m_input->setObjectName("input");
    if (secret)
        m_input->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_input);
    layout->addWidget(m_msgs[2]);
    layout->addWidget(m_msgs[3]);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void dlgGeneralInput::setMsg(int index, const QString& text) {
    if (index < 0 || index > 3) {
        SoftAssert::fail(QStringLiteral("input message %1 is not one of 0 to 3").arg(index));
        return;
    }
    m_msgs[index]->setText(text);
    m_msgs[index]->show();
}

QString dlgGeneralInput::msg(int index) const {
    return index >= 0 && index <= 3 ? m_msgs[index]->text() : QString();
}

QString dlgGeneralInput::getInput() const {
    return m_input->text();
}
void dlgGeneralInput::setInput(const QString& text) {
    m_input->setText(text);
}

int dlgGeneralInput::exec() {
    return promptExec(this);
}
