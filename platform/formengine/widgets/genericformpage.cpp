#include "genericformpage.h"

#include "ctaxdata_form.h"
#include "formcatalogue.h"
#include "mydatastream.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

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
} // namespace

void GenericFormPage::install() {
    CTaxData_Form::setGenericPageBuilder(&GenericFormPage::createPages);
}

int GenericFormPage::createPages(CTaxData_Form* form, QList<BaseTaxPage*>& pages, QWidget* parent) {
    if (!form)
        return 0;
    std::vector<std::vector<CField*>> groups(1);
    for (const auto& f : form->fields()) {
        if (f->isHidden())
            continue;
        if (int(groups.back().size()) == kFieldsPerPage)
            groups.emplace_back();
        groups.back().push_back(f.get());
    }
    const QString code = QString::fromUtf8(catalogueShortCode(form));
    const int n = int(groups.size());
    for (int i = 0; i < n; ++i) {
        const QString title =
            n == 1 ? code : QStringLiteral("%1 (%2/%3)").arg(code).arg(i + 1).arg(n);
        pages.append(new GenericFormPage(form, groups[size_t(i)], title, parent));
    }
    return n;
}

GenericFormPage::GenericFormPage(CTaxData_Form* form, const std::vector<CField*>& fields,
                                 const QString& title, QWidget* parent)
    : BaseTaxPage(form, parent), m_title(title) {
    setWindowTitle(title);
    auto* layout = new QFormLayout(this);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_inputs.reserve(fields.size());
    for (CField* f : fields) {
        Input in{f};
        const size_t index = m_inputs.size();
        if (f->kind() == CField::Boolean) {
            in.check = new QCheckBox(this);
            in.check->setObjectName(QStringLiteral("fld_%1").arg(f->id()));
            connect(in.check, &QCheckBox::toggled, this, [this, index] { onEdited(index); });
            layout->addRow(new QLabel(labelText(*f), this), in.check);
        } else {
            in.line = new QLineEdit(this);
            in.line->setObjectName(QStringLiteral("fld_%1").arg(f->id()));
            if (f->flags() & CField::Secret)
                in.line->setEchoMode(QLineEdit::Password);
            if (f->kind() == CField::Money || f->kind() == CField::Integer)
                in.line->setAlignment(Qt::AlignRight);
            if (f->kind() == CField::Date)
                in.line->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
            connect(in.line, &QLineEdit::editingFinished, this, [this, index] { onEdited(index); });
            layout->addRow(new QLabel(labelText(*f), this), in.line);
        }
        m_inputs.push_back(in);
    }
    refreshDataFromDoc();
}

QWidget* GenericFormPage::inputFor(int fieldId) const {
    for (const Input& in : m_inputs)
        if (in.field->id() == fieldId)
            return in.line ? static_cast<QWidget*>(in.line) : in.check;
    return nullptr;
}

void GenericFormPage::show(const Input& in) {
    if (in.check) {
        const QSignalBlocker block(in.check);
        in.check->setChecked(in.field->toText() == QLatin1String("1"));
    } else {
        const QSignalBlocker block(in.line);
        in.line->setText(in.field->toText());
    }
}

bool GenericFormPage::store(const Input& in) {
    const QByteArray before = snapshot(*in.field);
    const QString text =
        in.check ? QString(in.check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
                 : in.line->text();
    if (!in.field->setText(text)) {
        show(in); // not a value of this kind: the input goes back to the stored value
        return false;
    }
    return snapshot(*in.field) != before;
}

void GenericFormPage::onEdited(size_t index) {
    const Input& in = m_inputs[index];
    const bool changed = store(in);
    show(in); // the stored form of the value, e.g. "1,200" becomes "1200.00"
    if (changed)
        emit signalCalc(form(), in.field);
}

void GenericFormPage::refreshDataFromDoc() {
    for (const Input& in : m_inputs)
        show(in);
}

void GenericFormPage::saveDataToDoc() {
    for (const Input& in : m_inputs)
        store(in);
}
