#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class DlgSendFileForHelp;
}

// Asks for the user's e-mail address (by which support finds and answers the user) and a short
// message before a return file is sent to support. Ok closes the dialog only for an address of
// the usual form; the caller then reads m_strEmail and m_strMsg and sends the file itself.
class DlgSendFileForHelp : public QDialog {
    Q_OBJECT
public:
    explicit DlgSendFileForHelp(QWidget* parent);
    ~DlgSendFileForHelp() override;

    // The address as typed.
    QString m_strEmail;
    // The message as plain text; set only when Ok is taken.
    QString m_strMsg;

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::DlgSendFileForHelp> ui;
};
