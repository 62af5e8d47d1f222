// Every line the calculation writes is marked calculated, so that its page shows it read-only:
// a user who types into such a line would otherwise see the typing silently replaced.

#include "cfamilytaxdata.h"
#include "cmultiprovstaxmgr.h"
#include "familyfixtures.h"
#include "fedformsfactory.h"
#include "formcatalogue.h"
#include "individualtaxdata.h"
#include "scriptedprompter.h"
#include "taxdata_t1new.h"
#include "taxdataitems.h"

#include <QtTest>

#include <map>

namespace {
// A value of the field's kind that the calculation would not arrive at by itself.
QString enteredValue(const CField& f, int n, bool flagsOn) {
    switch (f.kind()) {
    case CField::Text:
        return QStringLiteral("entered %1").arg(n);
    case CField::Date:
        return QDate(1990, 1, 1).addDays(n % 9000).toString(Qt::ISODate);
    case CField::Boolean:
        return flagsOn ? QStringLiteral("1") : QStringLiteral("0");
    case CField::Integer:
        return QString::number(1 + n % 3);
    default:
        return QString::number(1000.0 + n * 7.25, 'f', 2);
    }
}

// A line the user types into as the object stands; code fields (lists) keep their values, as
// they choose which lines apply.
bool isEntry(const CTaxData_Form& form, const CField& f) {
    return !f.isHidden() && !form.isFieldCalculated(f) && !f.choices();
}

// The object of the type in a new return of a married taxpayer (the spouse's return not
// prepared with it, so the spouse's lines are entered) with nothing else entered, after the
// calculation has added and removed the forms it manages; null when the calculation does not
// keep it.
CTaxData_Form* alone(CFamilyTaxData& family, bool slip, int type) {
    IndividualTaxData* p = family.getMainTaxData();
    p->GetMainFormData()->setInt(TaxData_T1New::fMaritalStatus, 0);
    CTaxData_Form* made = nullptr;
    if (slip) {
        if (STRUCT_SLIPDATA_ITEM_2004* item = p->NewSlipData(ENUMTYPE_SLIP(type), 0, 0))
            made = item->slip;
    } else if (CTaxData_Form* existing = p->GetFormData(ENUMTYPE_FORM(type), false)) {
        made = existing;
    } else if (STRUCT_FORMDATA_ITEM_2004* item =
                   p->NewFormDataItem(ENUMTYPE_FORM(type), 0, true, 0, true)) {
        made = item->form;
    }
    for (int i = 0; i < 4 && family.Calculate(-1, nullptr) != 0; ++i) {
    }
    for (STRUCT_FORMDATA_ITEM_2004* item : p->GetFormList())
        if (item->form == made)
            return made;
    for (STRUCT_SLIPDATA_ITEM_2004* item : p->GetSlipList())
        if (item->slip == made)
            return made;
    return nullptr;
}
} // namespace

class TstCalculatedLines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR)); }
    void init() { Prompter::install(&m_prompter); }
    void cleanup() { Prompter::install(nullptr); }
    void entryLinesKeepWhatWasEntered_data();
    void entryLinesKeepWhatWasEntered();

private:
    // The calculation's questions are not what is tested here: any answer will do.
    ScriptedPrompter m_prompter;
};

void TstCalculatedLines::entryLinesKeepWhatWasEntered_data() {
    QTest::addColumn<bool>("slip");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("province");
    for (ENUMTYPE_FORM t : FederalFormTypes()) {
        std::unique_ptr<CTaxData_Form> f(AllocFederalForm(t));
        if (f)
            QTest::newRow(qPrintable(QStringLiteral("form %1 %2")
                                         .arg(t)
                                         .arg(QString::fromUtf8(catalogueShortCode(f.get())))))
                << false << int(t) << 9;
    }
    for (ENUMTYPE_SLIP t : SlipTypes()) {
        std::unique_ptr<CTaxData_Form> s(AllocSlipObject(t));
        if (s)
            QTest::newRow(qPrintable(QStringLiteral("slip %1 %2")
                                         .arg(t)
                                         .arg(QString::fromUtf8(catalogueShortCode(s.get())))))
                << true << int(t) << 9;
    }
    // Each province's own forms, in a return of that province.
    for (int p = 1; p < int(PROVINCE_COUNT); ++p) {
        const PROV_FORMS_INFO& forms = Province_Forms_Info[size_t(p)];
        for (int i = 0; i < forms.count; ++i)
            QTest::newRow(qPrintable(QStringLiteral("province %1 form %2")
                                         .arg(QString::fromUtf8(Global_Provs_Info[size_t(p)].name))
                                         .arg(forms.entries[i].type)))
                << false << int(forms.entries[i].type) << p;
    }
}

// Each catalogue form and slip alone in a single return: every entry line gets a value (check
// boxes once ticked, once clear), the return is calculated, and no entry line may have been
// changed by it. A line that only a further form or slip fills stays an entry line.
void TstCalculatedLines::entryLinesKeepWhatWasEntered() {
    QFETCH(bool, slip);
    QFETCH(int, type);
    QFETCH(int, province);
    QStringList overwritten;
    for (bool flagsOn : {true, false}) {
        auto family = fixtures::newFamily(false, unsigned(province));
        CTaxData_Form* form = alone(*family, slip, type);
        if (!form)
            QSKIP("the calculation does not keep this form alone in a return");
        std::map<int, QString> entered;
        int n = 0;
        for (const auto& f : form->fields())
            if (isEntry(*form, *f) && f->setText(enteredValue(*f, ++n, flagsOn)))
                entered[f->id()] = f->toText();
        family->Calculate(-1, nullptr);
        for (const auto& f : form->fields()) {
            auto it = entered.find(f->id());
            if (it != entered.end() && f->toText() != it->second)
                overwritten << QStringLiteral("%1 line %2 (field %3, \"%4\")")
                                   .arg(QString::fromUtf8(catalogueShortCode(form)),
                                        QString::fromUtf8(f->line()))
                                   .arg(f->id())
                                   .arg(QString::fromUtf8(f->label()));
        }
    }
    overwritten.removeDuplicates();
    // One line each: a long failure message would be cut short.
    for (const QString& line : overwritten)
        qWarning("overwritten: %s", qPrintable(line));
    QCOMPARE(overwritten.size(), 0);
}

QTEST_MAIN(TstCalculatedLines)
#include "tst_calculatedlines.moc"
