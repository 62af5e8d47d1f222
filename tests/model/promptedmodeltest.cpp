#include "promptedmodeltest.h"

#include "cmultiprovstaxmgr.h"

#include <QtTest>

void PromptedModelTest::initTestCase() {
    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR));
}

void PromptedModelTest::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
}

void PromptedModelTest::cleanup() {
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
    m_prompter.reset();
}
