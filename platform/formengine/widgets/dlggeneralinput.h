#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// A one-line input with up to four message lines (0 to 3); used for the read password.
class dlgGeneralInput : public QDialog {
    Q_OBJECT
public:
    explicit dlgGeneralInput(const QString& title, QWidget* parent = nullptr, bool secret = true);
    void setMsg(int index, const QString& text);
    QString msg(int index) const;
    QString getInput() const;
    void setInput(const QString& text);
    int exec() override;

private:
    QLabel* m_msgs[4];
    QLineEdit* m_input;
};
