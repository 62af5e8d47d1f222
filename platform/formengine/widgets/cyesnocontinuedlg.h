#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// A question of up to four lines (any of them may be a link); exec() gives 1 to go on.
class CYesNoContinueDlg : public QDialog {
    Q_OBJECT
public:
    CYesNoContinueDlg(const QString& title, QWidget* parent = nullptr);
    // line 1 to 4
    void setMsg(int line, const QString& text, bool isLink = false);
    QString msg(int line) const;
    int exec() override;

    // A plain yes/no question; true for Yes.
    static bool warnYesNoMsg(QWidget* parent, const QString& title, const QString& text);

private:
    QLabel* m_lines[4];
};
