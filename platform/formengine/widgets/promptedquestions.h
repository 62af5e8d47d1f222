#pragma once

#include "questions.h"

class QWidget;

// The asker of the questions that code without widgets puts (Questions): each becomes the same
// box or dialog the widget code shows, run through the prompter, so a test's scripted prompter
// answers it like any other prompt.
class PromptedQuestions : public Questions {
public:
    bool warnYesNo(Over over, const QString& title, const QString& text) override;
    void inform(Over over, const QString& title, const QString& text) override;
    bool continueOrCancel(Over over, const QString& title, const std::vector<Line>& lines,
                          const QSize& size) override;
    bool input(Over over, const QString& title, const std::vector<Line>& messages, bool secret,
               QString& answer) override;

    // Makes this the asker of Questions; installing a prompter does it too.
    static void install();
    // The window that questions over the main window are shown over (null: none); it may go
    // away at any time.
    static void setMainWindow(QWidget* window);
    static QWidget* mainWindow();
};
