#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class RequestCancel;

// The wait every request on the GUI thread shows when its reply is slow: modal, a busy bar and
// a Cancel button that stops the request. Closing the window cancels too.
class RequestWaitDialog : public QDialog {
    Q_OBJECT
public:
    RequestWaitDialog(const QString& title, const QString& text, RequestCancel* cancel,
                      QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancelButton; }
    QString text() const;

    // Installs the dialog as the wait of every request; title gives the window title when a
    // wait is shown.
    static void installAsRequestWait(std::function<QString()> title);

public slots:
    void reject() override;

private:
    QLabel* m_text;
    QPushButton* m_cancelButton;
    RequestCancel* m_cancel;
};
