#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Edition titles and the standard message boxes, titled with the edition's title.
// Edition codes: 1 EFile, 2 NetFile.
void gMsgGetTitle(unsigned char purpose, QString& title);
void gMsgInformation(unsigned char purpose, const QString& text, QWidget* parent);
// Returns the pressed button (Yes or No; Escape gives No).
QMessageBox::StandardButton gMsgQuestion(unsigned char purpose, const QString& text,
                                         QWidget* parent);
