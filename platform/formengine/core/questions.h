#pragma once

#include <QSize>
#include <QString>

#include <vector>

// The questions that code without widgets (the return model, the filing records) puts to the
// user. The widgets library installs the asker that shows them, through the one prompter
// (PromptedQuestions::install), as it installs the generic page. Until an asker is installed a
// question fails a soft assertion and gets the negative answer.
class Questions {
public:
    // What the question is shown over: the main window the user works in, or no window (a
    // question while a file is read).
    enum class Over { NoWindow, MainWindow };

    // One line of a composed question or of an input's messages: its place, its text, and
    // whether it is a link the user can open.
    struct Line {
        int number = 0;
        QString text;
        bool link = false;
    };

    virtual ~Questions();

    // A warning with Yes and No, Yes by default: true for Yes.
    virtual bool warnYesNo(Over over, const QString& title, const QString& text) = 0;
    // An information box with Ok.
    virtual void inform(Over over, const QString& title, const QString& text) = 0;
    // Up to four lines (places 1 to 4), with Continue and Cancel: true for Continue. An empty
    // size keeps the question's own size.
    virtual bool continueOrCancel(Over over, const QString& title, const std::vector<Line>& lines,
                                  const QSize& size) = 0;
    // One line of input between up to four messages (places 0 and 1 above it, 2 and 3 below),
    // hidden as typed when secret: true and the text when the user confirms.
    virtual bool input(Over over, const QString& title, const std::vector<Line>& messages,
                       bool secret, QString& answer) = 0;

    // The asker in use; never null.
    static Questions& current();
    // Installs an asker (not owned); null restores the default.
    static void install(Questions* asker);
};
