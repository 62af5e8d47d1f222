#pragma once

#include "prompter.h"

#include <QStringList>

#include <deque>
#include <functional>

// Answers prompts from a script, in order, and records each one. A prompt with no scripted
// answer left, or of another kind than scripted, is recorded as a failure and answered with
// Cancel / an empty choice, so a test can check failures() at its end.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { Message, Dialog, OpenFile, SaveFile, Directory, Color, Url };

    struct Seen {
        Kind kind;
        QString title;
        QString text;
        // The window a message box was asked over, its buttons and default (messages only).
        QWidget* parent = nullptr;
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    // Scripted answers.
    ScriptedPrompter& answer(QMessageBox::StandardButton b);
    ScriptedPrompter& dialog(std::function<int(QDialog*)> f);
    ScriptedPrompter& openFile(const QString& path);
    ScriptedPrompter& saveFile(const QString& path);
    ScriptedPrompter& directory(const QString& path);
    ScriptedPrompter& colour(const QColor& c);
    ScriptedPrompter& url(bool opened = true);

    const std::vector<Seen>& seen() const { return m_seen; }
    QStringList texts() const;
    QStringList titles() const;
    const QStringList& failures() const { return m_failures; }
    int remaining() const { return int(m_script.size()); }
    // Empty when every answer was used and no prompt was unexpected; else a report.
    QString problems() const;

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    int execDialog(QDialog* dialog) override;
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString&) override;
    QString saveFileName(QWidget*, const QString& caption, const QString&, const QString&) override;
    QString existingDirectory(QWidget*, const QString& caption, const QString&) override;
    QColor color(const QColor& initial, QWidget*, const QString& title) override;
    bool openUrl(const QUrl& url) override;

private:
    struct Step {
        Kind kind = Kind::Message;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        std::function<int(QDialog*)> dialog;
        QString path;
        QColor colour;
        bool flag = true;
    };
    bool next(Kind kind, const QString& title, const QString& text, Step& out);

    std::deque<Step> m_script;
    std::vector<Seen> m_seen;
    QStringList m_failures;
};
