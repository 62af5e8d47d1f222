#include "ppgwizardpage.h"

#include "cfield.h"
#include "cwsbasedata.h"
#include "feutil.h"
#include "formwidgets.h"
#include "genericformpage.h"
#include "softassert.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QStatusTipEvent>

namespace {
const char* const kProblemProperty = "inputProblem";
const QColor kProblemBase(0xff, 0xd6, 0xd6);
} // namespace

PpgWizardPage::PpgWizardPage(CWSBaseData* data, CTaxData_Form* form, QWidget* parent)
    : QWizardPage(parent), m_data(data), m_form(form) {}

PpgWizardPage::~PpgWizardPage() = default;

void PpgWizardPage::AssociateFormData() {}

void PpgWizardPage::ensureAssociated() {
    if (m_associated)
        return;
    m_associated = true;
    AssociateFormData();
    GetDataFromDoc();
}

bool PpgWizardPage::event(QEvent* e) {
    if (e->type() == QEvent::Show)
        ensureAssociated();
    return QWizardPage::event(e);
}

bool PpgWizardPage::validatePage() {
    PutDataToDoc();
    return true;
}

void PpgWizardPage::markInput(QWidget* input, const QString& problem) {
    if (!input || input->property(kProblemProperty).toString() == problem)
        return;
    input->setProperty(kProblemProperty, problem);
    input->setToolTip(problem);
    QPalette pal = input->palette();
    pal.setColor(QPalette::Base, problem.isEmpty()
                                     ? QApplication::palette(input).color(QPalette::Base)
                                     : kProblemBase);
    input->setPalette(pal);
    if (!problem.isEmpty()) {
        QStatusTipEvent tip(problem);
        QCoreApplication::sendEvent(input, &tip);
    }
}

bool PpgWizardPage::isAcceptableSin(const CField& field) {
    const QString sin = field.toText().trimmed();
    return sin.isEmpty() || CheckSIN(CString(sin));
}

bool PpgWizardPage::bind(Kind kind, const QString& name, QObject* widget) {
    CField* f = m_data ? m_data->getField(name) : nullptr;
    // A widget named for a field its data object lacks is the page's own mistake.
    if (m_data && !f)
        SoftAssert::fail(QStringLiteral("page %1 binds %2, which its data object lacks")
                             .arg(objectName(), name));
    if (!f || !widget)
        return false;
    m_bindings.push_back(Binding{kind, name, widget, f});
    return true;
}

const PpgWizardPage::Binding* PpgWizardPage::bindingOf(QObject* widget) const {
    for (const Binding& b : m_bindings)
        if (b.widget == widget)
            return &b;
    return nullptr;
}

bool PpgWizardPage::bindFloat(DoubleLineEdit* w) {
    if (!bind(AmountLine, w->objectName(), w))
        return false;
    connect(w, &QLineEdit::editingFinished, this, &PpgWizardPage::onFloatEditFinished);
    return true;
}

bool PpgWizardPage::bindBool(StyledCheckBox* w) {
    if (!bind(CheckBox, w->objectName(), w))
        return false;
    w->setFocusPolicy(Qt::StrongFocus);
    connect(w, &QCheckBox::stateChanged, this, &PpgWizardPage::onBoolChanged);
    return true;
}

bool PpgWizardPage::bindRadio(QButtonGroup* group, const QString& name) {
    if (!bind(RadioGroup, name, group))
        return false;
    connect(group, &QButtonGroup::idClicked, this, &PpgWizardPage::onRadioIdClicked);
    int id = 0;
    for (QAbstractButton* b : group->buttons())
        group->setId(b, id++);
    return true;
}

bool PpgWizardPage::bindCombo(CT1ComboBox* w) {
    if (!bind(ComboBox, w->objectName(), w))
        return false;
    w->setFocusPolicy(Qt::StrongFocus);
    connect(w, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PpgWizardPage::onCmbCurIndexChanged);
    return true;
}

bool PpgWizardPage::bindDate(StyledDateEdit* w) {
    if (!bind(DateEdit, w->objectName(), w))
        return false;
    w->setCalendarPopup(true);
    connect(w, &QDateEdit::dateChanged, this, &PpgWizardPage::onDateChanged);
    return true;
}

bool PpgWizardPage::bindString(StringLineEdit* w) {
    if (!bind(TextLine, w->objectName(), w))
        return false;
    connect(w, &QLineEdit::editingFinished, this, &PpgWizardPage::onStringEditFinished);
    return true;
}

void PpgWizardPage::put(const Binding& b) {
    CField* f = b.field;
    switch (b.kind) {
    case AmountLine:
        if (f->kind() == CField::Money)
            static_cast<CFloatField*>(f)->set(static_cast<DoubleLineEdit*>(b.widget)->value());
        break;
    case CheckBox:
        f->setText(static_cast<StyledCheckBox*>(b.widget)->isChecked() ? QStringLiteral("1")
                                                                       : QStringLiteral("0"));
        break;
    case RadioGroup:
        f->setText(QString::number(static_cast<QButtonGroup*>(b.widget)->checkedId()));
        break;
    case ComboBox:
        f->setText(QString::number(static_cast<CT1ComboBox*>(b.widget)->curSelData()));
        break;
    case DateEdit:
        if (f->kind() == CField::Date)
            static_cast<CDateField*>(f)->set(static_cast<StyledDateEdit*>(b.widget)->dateOrNull());
        break;
    case TextLine:
        // Text the field refuses (a control character) leaves the stored value; the input
        // says why.
        markInput(static_cast<StringLineEdit*>(b.widget),
                  f->setText(static_cast<StringLineEdit*>(b.widget)->text())
                      ? QString()
                      : GenericFormPage::rejectionText(f->kind()));
        break;
    }
}

void PpgWizardPage::get(const Binding& b) {
    const QSignalBlocker block(b.widget);
    CField* f = b.field;
    switch (b.kind) {
    case AmountLine:
        static_cast<DoubleLineEdit*>(b.widget)->setText(f->toText());
        break;
    case CheckBox:
        static_cast<StyledCheckBox*>(b.widget)->setChecked(f->toText() == QLatin1String("1"));
        break;
    case RadioGroup: {
        auto* g = static_cast<QButtonGroup*>(b.widget);
        QAbstractButton* chosen = g->button(f->toText().toInt());
        if (chosen) {
            chosen->setChecked(true);
        } else if (QAbstractButton* current = g->checkedButton()) {
            g->setExclusive(false); // an exclusive group cannot clear its choice otherwise
            current->setChecked(false);
            g->setExclusive(true);
        }
        break;
    }
    case ComboBox:
        static_cast<CT1ComboBox*>(b.widget)->SetCurSelData(f->toText().toInt());
        break;
    case DateEdit:
        if (f->kind() == CField::Date)
            static_cast<StyledDateEdit*>(b.widget)->setDateOrNull(
                static_cast<CDateField*>(f)->get());
        break;
    case TextLine:
        static_cast<StringLineEdit*>(b.widget)->setText(f->toText());
        break;
    }
}

void PpgWizardPage::GetDataFromDoc() {
    for (const Binding& b : m_bindings)
        get(b);
}

void PpgWizardPage::PutDataToDoc() {
    for (const Binding& b : m_bindings)
        put(b);
}

void PpgWizardPage::onFloatEditFinished() {
    if (const Binding* b = bindingOf(sender()))
        put(*b);
}
void PpgWizardPage::onBoolChanged(int) {
    if (const Binding* b = bindingOf(sender()))
        put(*b);
}
void PpgWizardPage::onRadioIdClicked(int) {
    if (const Binding* b = bindingOf(sender()))
        put(*b);
}
void PpgWizardPage::onCmbCurIndexChanged(int) {
    if (const Binding* b = bindingOf(sender()))
        put(*b);
}
void PpgWizardPage::onDateChanged(const QDate&) {
    if (const Binding* b = bindingOf(sender()))
        put(*b);
}
void PpgWizardPage::onStringEditFinished() {
    if (const Binding* b = bindingOf(sender()))
        put(*b);
}
