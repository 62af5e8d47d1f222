#pragma once

// The fixture of the model tests that run on the province modules of the build: every test
// function gets a fresh scripted prompter, and what the script did not expect fails it.

#include "scriptedprompter.h"

#include <QObject>

#include <memory>

class PromptedModelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    std::unique_ptr<ScriptedPrompter> m_prompter;
};
