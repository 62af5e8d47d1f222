// The CRA codes the federal forms file through their field tables: one figure for each code in
// a return. A figure that a form carries to another form's line (the T1's 34900 from Schedule 9,
// 23200 from the T1206, ...) is filed by the form that owns the line, never by the carrier too.
//
// What is compared: the forms that the form pass writes (the summaries, the self-employment
// types it skips and the Selected Financial Data statements, which go as records, are left
// out); within one form every code at most once; across two different form types no shared
// code, since any two of them can stand in one return. Several forms of one type (a T2209 for
// each country, a T1M for each move) repeat their own codes by nature, as slips of one kind do,
// so a type is not compared with itself; the slips themselves write no field-code lines. RC381
// and Schedule 8 are alternatives (the calculation keeps the one of the person's pension plan
// and removes the other), so they may share their own codes. The province modules' forms are
// in the same form pass and are held to the same rule against every federal code.

#include "cfield.h"
#include "cmultiprovstaxmgr.h"
#include "cnetfilegenobj.h"
#include "ctaxdata_form.h"
#include "dependantinfostruct.h"
#include "fedformsfactory.h"
#include "formcatalogue.h"
#include "formtypes.h"

#include <QtTest>

#include <map>
#include <memory>
#include <set>

namespace {

struct Filer {
    ENUMTYPE_FORM type;
    int fieldId;
    QString label;
};

// The form pass's own choice, and the summaries, whose writer files nothing.
bool skippedByFormPass(ENUMTYPE_FORM type) {
    return CNetfileGenObj::isSkipped(type) || type == FormType::Summary ||
           type == FormType::SummaryBeforeRefile || type == FormType::SummaryLastYear;
}

// Forms of which a return holds one at a time share a slot.
int slotOf(ENUMTYPE_FORM type) {
    return type == FormType::RC381 ? int(FormType::Sch8) : int(type);
}

// Every code a form's own writer files, with the fields that file it.
std::map<int, std::vector<Filer>> codesOf(const CTaxData_Form& form, ENUMTYPE_FORM type) {
    std::map<int, std::vector<Filer>> out;
    for (const auto& f : form.fields()) {
        const int code = CTaxData_Form::fieldCode(*f);
        if (code <= 0 || (f->flags() & CField::CodeDerived) || f->kind() == CField::Date)
            continue;
        out[code].push_back({type, f->id(), QString::fromUtf8(f->label())});
    }
    return out;
}

QString describe(const std::vector<Filer>& filers) {
    QStringList out;
    for (const Filer& f : filers)
        out << QStringLiteral("type %1 field %2 (%3)").arg(f.type).arg(f.fieldId).arg(f.label);
    return out.join("; ");
}

// Fields of one form that share an id are stored under that id twice and read back into the
// last of them, so the first one's figure is lost on every save.
QStringList duplicateIds(const CTaxData_Form& form, const QString& what) {
    QStringList out;
    std::set<int> seen;
    for (const auto& f : form.fields())
        if (!seen.insert(f->id()).second)
            out << QStringLiteral("%1 field %2 (%3)")
                       .arg(what)
                       .arg(f->id())
                       .arg(QString::fromUtf8(f->label()));
    return out;
}

} // namespace

class TstFieldCodeCatalogue : public QObject {
    Q_OBJECT
private slots:
    void eachCodeOncePerForm();
    void eachCodeByOneFormType();
    void carriedFiguresStayOnTheirLines();
    void provincialFormsFileNoFederalCode();
    void fieldIdsUniquePerForm();
};

void TstFieldCodeCatalogue::eachCodeOncePerForm() {
    QStringList clashes;
    int forms = 0;
    for (ENUMTYPE_FORM type : FederalFormTypes()) {
        if (skippedByFormPass(type))
            continue;
        std::unique_ptr<CTaxData_Form> form(AllocFederalForm(type));
        QVERIFY2(form, qPrintable(QStringLiteral("type %1").arg(type)));
        ++forms;
        for (const auto& [code, filers] : codesOf(*form, type))
            if (filers.size() > 1)
                clashes << QStringLiteral("%1: %2").arg(code).arg(describe(filers));
    }
    QVERIFY(forms > 50);
    for (const QString& c : clashes)
        qWarning("%s", qPrintable(c));
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
}

void TstFieldCodeCatalogue::eachCodeByOneFormType() {
    std::map<int, std::vector<Filer>> all;
    for (ENUMTYPE_FORM type : FederalFormTypes()) {
        if (skippedByFormPass(type))
            continue;
        std::unique_ptr<CTaxData_Form> form(AllocFederalForm(type));
        QVERIFY(form);
        for (const auto& [code, filers] : codesOf(*form, type))
            all[code].push_back(filers.front());
    }
    for (auto& entry : all) {
        std::vector<Filer>& filers = entry.second;
        // One filer per slot: the alternatives count once.
        std::set<int> seen;
        std::vector<Filer> kept;
        for (const Filer& f : filers)
            if (seen.insert(slotOf(f.type)).second)
                kept.push_back(f);
        filers = kept;
    }
    QVERIFY(all.count(10100)); // the T1's own lines are there
    QStringList clashes;
    for (const auto& [code, filers] : all)
        if (filers.size() > 1)
            clashes << QStringLiteral("%1: %2").arg(code).arg(describe(filers));
    for (const QString& c : clashes)
        qWarning("%s", qPrintable(c));
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
}

// Lines that were filed with several figures at once: the T1 files each of them, and the form
// that works the figure out keeps showing the line on its page but does not file it.
void TstFieldCodeCatalogue::carriedFiguresStayOnTheirLines() {
    const struct {
        ENUMTYPE_FORM owner;
        int code;
    } owned[] = {{FormType::T1, 34900}, {FormType::T1, 32300}, {FormType::T1, 41200},
                 {FormType::T1, 45400}, {FormType::T1, 23200}, {FormType::T1, 22400},
                 {FormType::T1, 42800}, {FormType::T1, 43700}};
    std::map<int, std::set<ENUMTYPE_FORM>> filedBy;
    std::map<int, int> shownOnPages;
    for (ENUMTYPE_FORM type : FederalFormTypes()) {
        if (skippedByFormPass(type))
            continue;
        std::unique_ptr<CTaxData_Form> form(AllocFederalForm(type));
        QVERIFY(form);
        for (const auto& f : form->fields()) {
            const int code = CTaxData_Form::fieldCode(*f);
            if (code <= 0)
                continue;
            ++shownOnPages[code];
            if (!(f->flags() & CField::CodeDerived))
                filedBy[code].insert(type);
        }
    }
    for (const auto& o : owned) {
        QCOMPARE(filedBy[o.code], std::set<ENUMTYPE_FORM>{o.owner});
        // The carrying forms still name the line.
        QVERIFY2(shownOnPages[o.code] > 1, qPrintable(QString::number(o.code)));
    }
}

void TstFieldCodeCatalogue::provincialFormsFileNoFederalCode() {
    std::set<int> federal;
    for (ENUMTYPE_FORM type : FederalFormTypes()) {
        if (skippedByFormPass(type))
            continue;
        std::unique_ptr<CTaxData_Form> form(AllocFederalForm(type));
        QVERIFY(form);
        for (const auto& entry : codesOf(*form, type))
            federal.insert(entry.first);
    }
    QVERIFY(federal.count(42800) && federal.count(47900) && federal.count(44000));

    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR));
    QStringList clashes;
    int forms = 0;
    for (unsigned province = 1; province <= 13; ++province) {
        DependantInfoStruct deps;
        CMultiProvsTaxMgr set(0, &deps);
        set.setMainProvince(ENUMTYPE_PROVINCE(province));
        QVERIFY(set.getProvMgr(ENUMTYPE_PROVINCE(province), true));
        std::map<int, std::vector<Filer>> own;
        const PROV_FORMS_INFO& list = Province_Forms_Info[province];
        for (int i = 0; i < list.count; ++i) {
            const ENUMTYPE_FORM type = list.entries[i].type;
            CTaxData_Form* form = set.NewFormData(type, true);
            QVERIFY2(form, qPrintable(QStringLiteral("%1 %2").arg(province).arg(type)));
            ++forms;
            for (const auto& [code, filers] : codesOf(*form, type)) {
                if (federal.count(code))
                    clashes
                        << QStringLiteral("%1 also federal: %2").arg(code).arg(describe(filers));
                for (const Filer& f : filers)
                    own[code].push_back(f);
            }
            set.FreeFormData(form, true);
        }
        for (const auto& [code, filers] : own)
            if (filers.size() > 1)
                clashes << QStringLiteral("%1 twice in province %2: %3")
                               .arg(code)
                               .arg(province)
                               .arg(describe(filers));
    }
    QVERIFY(forms >= 13);
    for (const QString& c : clashes)
        qWarning("%s", qPrintable(c));
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
}

QTEST_GUILESS_MAIN(TstFieldCodeCatalogue)

void TstFieldCodeCatalogue::fieldIdsUniquePerForm() {
    QStringList clashes;
    for (ENUMTYPE_FORM type : FederalFormTypes()) {
        std::unique_ptr<CTaxData_Form> form(AllocFederalForm(type));
        QVERIFY(form);
        clashes << duplicateIds(*form, QStringLiteral("form %1").arg(type));
    }
    for (ENUMTYPE_SLIP type : SlipTypes()) {
        std::unique_ptr<CTaxData_Form> slip(AllocSlipObject(type));
        QVERIFY(slip);
        clashes << duplicateIds(*slip, QStringLiteral("slip %1").arg(type));
    }
    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR));
    for (unsigned province = 1; province <= 13; ++province) {
        DependantInfoStruct deps;
        CMultiProvsTaxMgr set(0, &deps);
        set.setMainProvince(ENUMTYPE_PROVINCE(province));
        QVERIFY(set.getProvMgr(ENUMTYPE_PROVINCE(province), true));
        const PROV_FORMS_INFO& list = Province_Forms_Info[province];
        for (int i = 0; i < list.count; ++i) {
            CTaxData_Form* form = set.NewFormData(list.entries[i].type, true);
            QVERIFY(form);
            clashes << duplicateIds(
                *form,
                QStringLiteral("province %1 form %2").arg(province).arg(list.entries[i].type));
            set.FreeFormData(form, true);
        }
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
}

#include "tst_fieldcodecatalogue.moc"
