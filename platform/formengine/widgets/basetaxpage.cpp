#include "basetaxpage.h"

BaseTaxPage::BaseTaxPage(CTaxData_Form* form, QWidget* parent) : QWidget(parent), m_form(form) {}

BaseTaxPage::~BaseTaxPage() = default;

QString BaseTaxPage::getTitle() const {
    return windowTitle();
}
void BaseTaxPage::syncData() {
    refreshDataFromDoc();
}
void BaseTaxPage::refreshDataFromDoc() {}
void BaseTaxPage::saveDataToDoc() {}
