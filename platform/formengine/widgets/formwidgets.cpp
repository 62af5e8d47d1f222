#include "formwidgets.h"

#include "feutil.h"
#include "formcatalogue.h"

#include <cmath>

DoubleLineEdit::DoubleLineEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight);
}

double DoubleLineEdit::value() const {
    return myStringToDouble(CString(text()));
}

void DoubleLineEdit::setValue(double v) {
    setText(std::fabs(v) < 0.009 ? QString() : QString::number(v, 'f', 2));
}

StyledDateEdit::StyledDateEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(QDate(1900, 1, 1));
    setSpecialValueText(QStringLiteral(" "));
    setDate(minimumDate());
}

QDate StyledDateEdit::dateOrNull() const {
    return date() == minimumDate() ? QDate() : date();
}

void StyledDateEdit::setDateOrNull(const QDate& d) {
    setDate(d.isValid() ? d : minimumDate());
}

void CT1ComboBox::LoadProvs() {
    // Filling picks nothing: a bound field keeps "no province" until the user chooses one.
    const int before = currentIndex();
    const QSignalBlocker quiet(this);
    for (ENUMTYPE_PROVINCE p = 1; p < ENUMTYPE_PROVINCE(PROVINCE_COUNT); ++p)
        addItem(QString::fromUtf8(Global_Provs_Info[p].name), int(p));
    setCurrentIndex(before);
}

void CT1ComboBox::LoadTaxForms(unsigned char, const std::list<unsigned>& provinces,
                               const CString& filter) {
    const QString wantedText = filter.toQString();
    const auto matches = [&wantedText](const FORM_INFO& f) {
        if (wantedText.isEmpty())
            return true;
        for (const QString& text : {QString::fromUtf8(f.shortCode), QString::fromUtf8(f.name)})
            if (text.contains(wantedText, Qt::CaseInsensitive))
                return true;
        return false;
    };
    for (const FORM_INFO& f : Global_Forms_Info) {
        if (f.type == 0 || (f.flags & FI_Expired))
            continue;
        if (f.type == 1 || f.type == 93 || f.type == 159 || f.type == 165)
            continue; // every return holds these; they are never added by hand
        bool wanted = f.province == 0;
        for (unsigned p : provinces)
            wanted = wanted || p == f.province;
        if (wanted && matches(f))
            addItem(QString::fromUtf8(f.name), int(f.type));
    }
}

void CT1ComboBox::SetCurSelData(int value) {
    setCurrentIndex(findData(value));
}

int CT1ComboBox::curSelData() const {
    const QVariant v = currentData();
    return v.isValid() ? v.toInt() : 0;
}
