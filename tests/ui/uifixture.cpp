#include "uifixture.h"

#include "cfamilytaxdata.h"
#include "ctaxdata_form.h"
#include "form_return.h"
#include "genericformpage.h"
#include "mainwindow.h"
#include "mydatastream.h"
#include "ppgdatanewreturnbasic.h"
#include "scrolltaxform.h"
#include "tabwndapp.h"
#include "testapp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidgetItem>

namespace uifixture {

CFamilyTaxData* newFamily(bool coupled, bool withT4) {
    PPgDataNewReturnBasic data;
    data.fld_FirstName.set("Alice");
    data.fld_LastName.set("Tremblay");
    data.fld_sin.set("046454286");
    data.fld_dob.set(QDate(1980, 1, 1));
    data.fld_TaxPronv.set(9);
    data.fld_MaritalStatus.set(coupled ? 0 : 3);
    data.fld_Coupled.set(coupled);
    if (coupled) {
        data.fld_FirstNameSpouse.set("Bob");
        data.fld_LastNameSpouse.set("Tremblay");
        data.fld_sinSpouse.set("130692544");
        data.fld_dobSpouse.set(QDate(1979, 5, 5));
        data.fld_TaxPronvSpouse.set(9);
    }
    auto* family = new CFamilyTaxData(0);
    family->NewData(&data);
    if (withT4) {
        for (int side : {-2, -1}) {
            if (side == -1 && !coupled)
                break;
            family->setCurIndv(side);
            if (STRUCT_SLIPDATA_ITEM_2004* t4 = family->NewSlipData(1, 0, 0))
                t4->slip->setText(1000, "Maple Works");
        }
        family->setCurIndv(-2);
    }
    family->Calculate(-1, nullptr);
    return family;
}

int writeReturn(CFamilyTaxData& family, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -100;
    MyDataStream stream(&file);
    return family.serialize(TabWndApp::s_appPurpose, stream);
}

CFamilyTaxData* readReturn(const QString& path) {
    int code = 0;
    CFamilyTaxData* family = CFamilyTaxData::serializeFromFile(CString(path), code);
    if (family && code != 0) {
        delete family;
        return nullptr;
    }
    return family;
}

QLineEdit* fieldInput(Form_Return* view, int fieldId) {
    auto* tabs = view->findChild<QTabWidget*>(QStringLiteral("tabForm"));
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        auto* scroll = qobject_cast<ScrollTaxForm*>(tabs->widget(i));
        auto* page = scroll ? qobject_cast<GenericFormPage*>(scroll->getCtntWgt()) : nullptr;
        if (!page)
            continue;
        if (auto* input = qobject_cast<QLineEdit*>(page->inputFor(fieldId))) {
            tabs->setCurrentIndex(i);
            return input;
        }
    }
    return nullptr;
}

void typeValue(QLineEdit* input, const QString& text) {
    input->setText(text);
    emit input->editingFinished();
}

QTreeWidgetItem* childRow(QTreeWidgetItem* category, const QString& startsWith) {
    for (int i = 0; category && i < category->childCount(); ++i) {
        if (category->child(i)->text(0).startsWith(startsWith))
            return category->child(i);
    }
    return nullptr;
}

void closeMainWindow(MainWindow* window) {
    TestApp::app()->setMainWidget(nullptr);
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace uifixture
