#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class Ui_DlgFilingResult;

// Shows the outcome of one filing request: a one-line overview, the details as HTML, a bottom
// line and a link that opens a log file. Ok and Cancel both close it; nobody reads the result.
class DlgFilingResult : public QDialog {
    Q_OBJECT
public:
    DlgFilingResult(const QString& title, QWidget* parent);
    ~DlgFilingResult() override;

    // Fills the four areas; a second call replaces all of them. An empty file path leaves the
    // link line empty.
    void setMsg(const QString& overview, const QString& details, const QString& bottom,
                const QString& filePath);

    // Runs modally through the prompter.
    int exec() override;

private:
    std::unique_ptr<Ui_DlgFilingResult> ui;
};
