#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// A message of two lines and a link that opens in the desktop's browser.
class DlgMsgWithLink : public QDialog {
    Q_OBJECT
public:
    DlgMsgWithLink(const QString& title, QWidget* parent = nullptr);
    void setMsg1(const QString& text);
    void setMsg2(const QString& text);
    void setLink(const QString& url, const QString& text = QString());
    QString msg1() const { return m_msg1Text; }
    QString msg2() const { return m_msg2Text; }
    QString link() const { return m_linkUrl; }
    int exec() override;

private:
    QLabel* m_msg1;
    QLabel* m_msg2;
    QLabel* m_link;
    QString m_msg1Text, m_msg2Text, m_linkUrl;
};
