#include "genericformpage.h"

#include "ctaxdata_form.h"
#include "feutil.h"
#include "formcatalogue.h"
#include "mydatastream.h"
#include "myevent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusTipEvent>

namespace {
// The stored bytes of a field: the exact test whether an edit changed the value.
QByteArray snapshot(const CField& f) {
    QByteArray b;
    MyDataStream s(&b, QIODevice::WriteOnly);
    f.write(s);
    return b;
}

QString labelText(const CField& f) {
    const QString label = QString::fromUtf8(f.label());
    if (f.line()[0] == '\0')
        return label;
    return QStringLiteral("%1  %2").arg(QString::fromUtf8(f.line()), label);
}

// Shades of the two input states, mild enough to keep the text legible.
const QColor kCalculatedBase(0xe8, 0xe8, 0xe8);
const QColor kProblemBase(0xff, 0xd6, 0xd6);

const char* const kProblemProperty = "inputProblem";
// The input shows a value the calculation writes.
const char* const kCalculatedProperty = "calculatedValue";
// A value the field took but that cannot be filed as it stands.
const char* const kEntryProblemProperty = "entryProblem";

// A tick box's state: a boolean that is set, or an integer switch that is not 0.
bool isOn(const CField& f) {
    const QString text = f.toText();
    return f.kind() == CField::Boolean ? text == QLatin1String("1") : text.toInt() != 0;
}
} // namespace

QString GenericFormPage::rejectionText(CField::Kind kind) {
    switch (kind) {
    case CField::Money:
        return tr("Not an amount: enter digits with an optional decimal point, e.g. 1234.56");
    case CField::Integer:
        return tr("Not a whole number: enter digits only");
    case CField::Date:
        return tr("Not a date: enter it as yyyy-mm-dd, e.g. 2022-12-31");
    case CField::Text:
        return tr("A line break, tab or other control character cannot be filed with the CRA: "
                  "remove it");
    default:
        return tr("This entry cannot be taken");
    }
}

QString GenericFormPage::sinRejectionText(const QString& typed) {
    QString digits = typed;
    digits.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    static const QRegularExpression nine(QStringLiteral("^[0-9]{9}$"));
    if (nine.match(digits).hasMatch())
        return tr("Not a valid social insurance number: its check digit (the last one) does not "
                  "fit the other eight; check the number as typed");
    return tr("Not a valid social insurance number: enter its nine digits, e.g. 123 456 782");
}

void GenericFormPage::install() {
    CTaxData_Form::setGenericPageBuilder(&GenericFormPage::createPages);
}

int GenericFormPage::createPages(CTaxData_Form* form, QList<BaseTaxPage*>& pages, QWidget* parent) {
    if (!form)
        return 0;
    std::vector<CField*> shown;
    for (const auto& f : form->fields())
        if (!f->isHidden())
            shown.push_back(f.get());
    std::vector<std::vector<CField*>> groups(1);
    for (size_t i = 0; i < shown.size(); ++i) {
        CField* f = shown[i];
        int fill = int(groups.back().size());
        if (f->section() && fill > 0) {
            // A headed part that fits on a page of its own starts one rather than being cut.
            size_t end = i + 1;
            while (end < shown.size() && !shown[end]->section())
                ++end;
            const int length = int(end - i);
            if (length <= kFieldsPerPage && fill + length > kFieldsPerPage)
                fill = kFieldsPerPage;
        }
        if (fill == kFieldsPerPage)
            groups.emplace_back();
        groups.back().push_back(f);
    }
    // An interview has no CRA form number: its tab shows its name, not the internal code.
    const QString code = form->getKind() == CTaxData_Form::KindWizard
                             ? catalogueName(form)
                             : QString::fromUtf8(catalogueShortCode(form));
    const int n = int(groups.size());
    const char* section = nullptr; // the part the previous page ended in
    for (int i = 0; i < n; ++i) {
        const QString title =
            n == 1 ? code : QStringLiteral("%1 (%2/%3)").arg(code).arg(i + 1).arg(n);
        const auto& group = groups[size_t(i)];
        auto* page =
            new GenericFormPage(form, group, title, parent,
                                group.empty() || group.front()->section() ? nullptr : section);
        if (i == 0)
            page->addCommands(form->pageCommands());
        pages.append(page);
        for (CField* f : group)
            if (f->section())
                section = f->section();
    }
    return n;
}

GenericFormPage::GenericFormPage(CTaxData_Form* form, const std::vector<CField*>& fields,
                                 const QString& title, QWidget* parent,
                                 const char* continuedSection)
    : BaseTaxPage(form, parent), m_title(title) {
    setWindowTitle(title);
    auto* layout = new QFormLayout(this);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const auto captionFor = [this](const CField& f) { return new QLabel(labelText(f), this); };
    const auto addHeading = [this, layout](const QString& text) {
        auto* heading = new QLabel(text, this);
        heading->setObjectName(QStringLiteral("sectionHeading"));
        QFont font = heading->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.15);
        heading->setFont(font);
        heading->setContentsMargins(0, layout->rowCount() ? 10 : 0, 0, 2);
        layout->addRow(heading);
    };
    if (continuedSection)
        addHeading(tr("%1 (continued)").arg(QString::fromUtf8(continuedSection)));
    m_inputs.reserve(fields.size());
    for (CField* f : fields) {
        if (f->section())
            addHeading(QString::fromUtf8(f->section()));
        Input in{f};
        const size_t index = m_inputs.size();
        if (f->isTick()) {
            in.check = new QCheckBox(this);
            in.check->setObjectName(QStringLiteral("fld_%1").arg(f->id()));
            connect(in.check, &QCheckBox::toggled, this, [this, index] { onEdited(index); });
            layout->addRow(captionFor(*f), in.check);
        } else if (f->choices()) {
            in.combo = new QComboBox(this);
            in.combo->setObjectName(QStringLiteral("fld_%1").arg(f->id()));
            // A long choice text must not widen the page past its window; the list shows it.
            in.combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            in.combo->setMinimumContentsLength(24);
            bool hasBlank = false;
            for (const FieldChoice* c = f->choices(); c->text; ++c) {
                in.combo->addItem(QString::fromUtf8(c->text), c->value);
                hasBlank = hasBlank || c->value == 0 || c->text[0] == '\0';
            }
            // 0 is a field's empty value, no choice made yet, unless the list names its own.
            if (!hasBlank)
                in.combo->insertItem(0, QString(), 0);
            connect(in.combo, QOverload<int>::of(&QComboBox::activated), this,
                    [this, index] { onEdited(index); });
            layout->addRow(captionFor(*f), in.combo);
        } else {
            in.line = new QLineEdit(this);
            in.line->setObjectName(QStringLiteral("fld_%1").arg(f->id()));
            if (f->flags() & CField::Secret)
                in.line->setEchoMode(QLineEdit::Password);
            if (f->kind() == CField::Money || f->kind() == CField::Integer)
                in.line->setAlignment(Qt::AlignRight);
            if (f->kind() == CField::Money || f->kind() == CField::Date)
                // Room for a seven-figure amount or a full date, however long the caption.
                in.line->setMinimumWidth(
                    in.line->fontMetrics().horizontalAdvance(QStringLiteral("0,000,000.00")) + 16);
            if (f->kind() == CField::Date)
                in.line->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
            connect(in.line, &QLineEdit::editingFinished, this, [this, index] { onEdited(index); });
            layout->addRow(captionFor(*f), in.line);
        }
        m_inputs.push_back(in);
    }
    // Showing the values also shows which of them the calculation writes.
    refreshDataFromDoc();
}

void GenericFormPage::addCommands(const std::vector<FormPageCommand>& commands) {
    if (commands.empty())
        return;
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 6);
    for (const FormPageCommand& c : commands) {
        auto* button = new QPushButton(QString::fromUtf8(c.text), row);
        button->setObjectName(QStringLiteral("cmd_%1").arg(c.eventType));
        const int type = c.eventType;
        connect(button, &QPushButton::clicked, this, [this, type] {
            for (QWidget* w = parentWidget(); w; w = w->parentWidget())
                if (w->property(kPageEventTarget).toBool()) {
                    QCoreApplication::postEvent(w, new MyEvent(type));
                    return;
                }
        });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    static_cast<QFormLayout*>(layout())->insertRow(0, row);
}

QWidget* GenericFormPage::inputFor(int fieldId) const {
    for (const Input& in : m_inputs)
        if (in.field->id() == fieldId)
            return widgetOf(in);
    return nullptr;
}

bool GenericFormPage::calculated(const Input& in) const {
    return form() ? form()->isFieldCalculated(*in.field) : in.field->isCalculated();
}

bool GenericFormPage::shownCalculated(const Input& in) {
    return widgetOf(in)->property(kCalculatedProperty).toBool();
}

QWidget* GenericFormPage::widgetOf(const Input& in) {
    return in.line    ? static_cast<QWidget*>(in.line)
           : in.combo ? static_cast<QWidget*>(in.combo)
                      : static_cast<QWidget*>(in.check);
}

void GenericFormPage::showCalculated(const Input& in, bool on) {
    QWidget* w = widgetOf(in);
    if (w->property(kCalculatedProperty).toBool() == on)
        return;
    if (on)
        markProblem(in, QString()); // text being mended gives way to the calculated value
    w->setProperty(kCalculatedProperty, on);
    w->setToolTip(on ? tr("Calculated") : QString());
    if (!in.line) {
        // The calculation fills it: shown, not chosen.
        w->setEnabled(!on);
        return;
    }
    in.line->setReadOnly(on);
    in.line->setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus); // out of the tab order
    in.line->setProperty(kEntryProblemProperty, QString());
    QPalette pal = in.line->palette();
    pal.setColor(QPalette::Base, on ? kCalculatedBase : palette().color(QPalette::Base));
    in.line->setPalette(pal);
}

void GenericFormPage::show(const Input& in) {
    // Whether the calculation writes a field may follow the object's answers (an election, an
    // amount entered by hand): each showing asks again.
    showCalculated(in, calculated(in));
    if (in.check) {
        const QSignalBlocker block(in.check);
        in.check->setChecked(isOn(*in.field));
    } else if (in.combo) {
        const QSignalBlocker block(in.combo);
        const int value = in.field->toText().toInt();
        int at = in.combo->findData(value);
        if (at < 0) {
            // A value outside the list (an older file, a value set by the program) is shown
            // as its number and kept as it is.
            in.combo->addItem(QString::number(value), value);
            at = in.combo->count() - 1;
        }
        in.combo->setCurrentIndex(at);
    } else {
        const QSignalBlocker block(in.line);
        in.line->setText(in.field->toText());
        markEntry(in);
    }
}

void GenericFormPage::markEntry(const Input& in) {
    // Text that was refused keeps that mark until it is mended.
    if (!in.line || shownCalculated(in) ||
        !in.line->property(kProblemProperty).toString().isEmpty())
        return;
    const QString problem = form() ? form()->entryProblem(in.field->id()).toQString() : QString();
    if (problem == in.line->property(kEntryProblemProperty).toString())
        return;
    in.line->setProperty(kEntryProblemProperty, problem);
    in.line->setToolTip(problem);
    QPalette pal = in.line->palette();
    pal.setColor(QPalette::Base,
                 problem.isEmpty() ? palette().color(QPalette::Base) : kProblemBase);
    in.line->setPalette(pal);
    QStatusTipEvent tip(problem);
    QCoreApplication::sendEvent(in.line, &tip);
}

QString GenericFormPage::inputProblem(int fieldId) const {
    for (const Input& in : m_inputs)
        if (in.field->id() == fieldId && in.line)
            return in.line->property(kProblemProperty).toString();
    return QString();
}

void GenericFormPage::markProblem(const Input& in, const QString& problem) {
    if (!in.line || shownCalculated(in))
        return;
    const bool hadProblem = !in.line->property(kProblemProperty).toString().isEmpty() ||
                            !in.line->property(kEntryProblemProperty).toString().isEmpty();
    in.line->setProperty(kProblemProperty, problem);
    // This mark replaces the stored value's; showing the value again renews that one.
    in.line->setProperty(kEntryProblemProperty, QString());
    in.line->setToolTip(problem);
    QPalette pal = in.line->palette();
    if (problem.isEmpty())
        pal.setColor(QPalette::Base, palette().color(QPalette::Base));
    else
        pal.setColor(QPalette::Base, kProblemBase);
    in.line->setPalette(pal);
    if (!problem.isEmpty() || hadProblem) {
        // The main window's status bar shows the reason, as it does any widget's status tip,
        // and drops it once the entry is mended.
        QStatusTipEvent tip(problem);
        QCoreApplication::sendEvent(in.line, &tip);
    }
}

bool GenericFormPage::store(const Input& in) {
    if (calculated(in))
        return false; // the calculation owns the value; the input only shows it
    const QByteArray before = snapshot(*in.field);
    QString text;
    if (in.check)
        // A switch that is on keeps the value it holds.
        text = !in.check->isChecked() ? QStringLiteral("0")
               : isOn(*in.field)      ? in.field->toText()
                                      : QStringLiteral("1");
    else if (in.combo)
        text = QString::number(in.combo->currentData().toInt());
    else
        text = in.line->text();
    // A SIN that fails its check digit is a typing slip: refused like any other bad entry.
    const bool badSin = in.line && in.field->isSocialInsuranceNumber() &&
                        !text.trimmed().isEmpty() && !CheckSIN(CString(text.trimmed()));
    if (badSin) {
        markProblem(in, sinRejectionText(text.trimmed()));
        return false;
    }
    if (in.line && text == in.field->toText()) {
        // Not edited: the input shows the value as held. Storing it back would cut an amount
        // to the cents shown and change a return that nobody touched.
        markProblem(in, QString());
        return false;
    }
    if (!in.field->setText(text)) {
        // Keep what was typed so the user can mend it; the stored value stays as it was.
        markProblem(in, rejectionText(in.field->kind()));
        return false;
    }
    markProblem(in, QString());
    return snapshot(*in.field) != before;
}

void GenericFormPage::onEdited(size_t index) {
    const Input& in = m_inputs[index];
    const bool changed = store(in);
    if (in.line && !in.line->property(kProblemProperty).toString().isEmpty())
        return;
    show(in); // the stored form of the value, e.g. "1,200" becomes "1200.00"
    if (changed)
        emit signalCalc(form(), in.field);
}

void GenericFormPage::refreshDataFromDoc() {
    for (const Input& in : m_inputs) {
        // Text being mended stays until it is taken or the user leaves the page, unless the
        // calculation now writes the field.
        if (in.line && !in.line->property(kProblemProperty).toString().isEmpty() && !calculated(in))
            continue;
        show(in);
    }
}

void GenericFormPage::saveDataToDoc() {
    for (const Input& in : m_inputs)
        store(in);
}
