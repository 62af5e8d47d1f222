#include "messages.h"

#include "prompter.h"

void gMsgGetTitle(unsigned char purpose, QString& title) {
    title = purpose == 2 ? QStringLiteral("Varnook 2022 for NetFile")
                         : QStringLiteral("Varnook 2022 for EFile");
}

void gMsgInformation(unsigned char purpose, const QString& text, QWidget* parent) {
    QString title;
    gMsgGetTitle(purpose, title);
    promptMessage(parent, QMessageBox::Information, title, text, QMessageBox::Ok);
}

QMessageBox::StandardButton gMsgQuestion(unsigned char purpose, const QString& text,
                                         QWidget* parent) {
    QString title;
    gMsgGetTitle(purpose, title);
    return promptMessage(parent, QMessageBox::Question, title, text,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
}
