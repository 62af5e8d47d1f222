#include "ctaxdata_form.h"

#include "mydatastream.h"
#include "netfilegen.h"
#include "softassert.h"

#include <algorithm>
#include <atomic>

namespace {
std::unique_ptr<CField> makeField(const FieldDef& d) {
    switch (d.kind) {
    case CField::Text:
        return std::make_unique<CStringField>(d.id, d.line, d.label, d.flags);
    case CField::Integer:
        return std::make_unique<CIntField>(d.id, d.line, d.label, d.flags);
    case CField::Boolean:
        return std::make_unique<CBoolField>(d.id, d.line, d.label, d.flags);
    case CField::Money:
        return std::make_unique<CFloatField>(d.id, d.line, d.label, d.flags);
    case CField::Date:
        return std::make_unique<CDateField>(d.id, d.line, d.label, d.flags);
    }
    return nullptr;
}
} // namespace

CTaxData_Form::CTaxData_Form(int type, int kind) : m_type(type), m_kind(kind) {}

CTaxData_Form& CTaxData_Form::operator=(const CTaxData_Form& other) {
    copyData(&other);
    return *this;
}

CTaxData_Form::~CTaxData_Form() = default;

void CTaxData_Form::addFields(const FieldDef* defs, size_t n) {
    m_fields.reserve(m_fields.size() + n);
    bool sortLarge = false;
    for (size_t i = 0; i < n; ++i) {
        auto f = makeField(defs[i]);
        f->setChoices(defs[i].choices);
        f->setSection(defs[i].section);
        const int id = defs[i].id;
        const size_t position = m_fields.size() + 1;
        // Look-ups run by the thousand in every calculation: small ids index a table, the rest
        // are kept sorted. Of fields with the same id the one added last is found.
        if (id >= 0 && id < kSmallIds && position <= 0xFFFF) {
            if (m_small.size() <= size_t(id))
                m_small.resize(size_t(id) + 1, 0);
            m_small[size_t(id)] = quint16(position);
        } else {
            m_byId.emplace_back(id, f.get());
            sortLarge = true;
        }
        m_fields.push_back(std::move(f));
    }
    if (!sortLarge)
        return;
    std::stable_sort(m_byId.begin(), m_byId.end(),
                     [](const IdEntry& a, const IdEntry& b) { return a.first < b.first; });
    auto out = m_byId.begin();
    for (auto it = m_byId.begin(); it != m_byId.end(); ++it)
        if (it + 1 == m_byId.end() || (it + 1)->first != it->first)
            *out++ = *it;
    m_byId.erase(out, m_byId.end());
}

CField* CTaxData_Form::field(int id) const {
    if (id >= 0 && id < kSmallIds) {
        if (size_t(id) < m_small.size() && m_small[size_t(id)] != 0)
            return m_fields[m_small[size_t(id)] - 1u].get();
        if (m_byId.empty())
            return nullptr;
    }
    auto it = std::lower_bound(m_byId.begin(), m_byId.end(), id,
                               [](const IdEntry& e, int key) { return e.first < key; });
    return it != m_byId.end() && it->first == id ? it->second : nullptr;
}

CField* CTaxData_Form::knownField(int id) const {
    CField* f = field(id);
    if (!f)
        SoftAssert::fail(QStringLiteral("form type %1 has no field %2").arg(m_type).arg(id));
    return f;
}

double CTaxData_Form::getFloat(int id) const {
    CField* f = knownField(id);
    if (!f)
        return 0.0;
    switch (f->kind()) {
    case CField::Money:
        return static_cast<CFloatField*>(f)->get();
    case CField::Integer:
        return static_cast<CIntField*>(f)->get();
    case CField::Boolean:
        return static_cast<CBoolField*>(f)->get() ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

void CTaxData_Form::setFloat(int id, double v) {
    CField* f = knownField(id);
    if (!f)
        return;
    switch (f->kind()) {
    case CField::Money:
        static_cast<CFloatField*>(f)->set(v);
        break;
    case CField::Integer:
        static_cast<CIntField*>(f)->set(int(v));
        break;
    case CField::Boolean:
        static_cast<CBoolField*>(f)->set(v != 0.0);
        break;
    default:
        break;
    }
}

int CTaxData_Form::getInt(int id) const {
    return int(getFloat(id));
}
void CTaxData_Form::setInt(int id, int v) {
    setFloat(id, v);
}
bool CTaxData_Form::getBool(int id) const {
    return getFloat(id) != 0.0;
}
void CTaxData_Form::setBool(int id, bool v) {
    setFloat(id, v ? 1.0 : 0.0);
}

CString CTaxData_Form::getText(int id) const {
    CField* f = knownField(id);
    if (f && f->kind() == CField::Text)
        return static_cast<CStringField*>(f)->get();
    return f ? CString(f->toText()) : CString();
}

void CTaxData_Form::setText(int id, const CString& v) {
    CField* f = knownField(id);
    if (!f)
        return;
    if (f->kind() == CField::Text)
        static_cast<CStringField*>(f)->set(v);
    else
        f->setText(v.toQString());
}

QDate CTaxData_Form::getDate(int id) const {
    CField* f = knownField(id);
    if (f && f->kind() == CField::Date)
        return static_cast<CDateField*>(f)->get();
    return QDate();
}

void CTaxData_Form::setDate(int id, const QDate& v) {
    CField* f = knownField(id);
    if (f && f->kind() == CField::Date)
        static_cast<CDateField*>(f)->set(v);
}

void CTaxData_Form::clearFields() {
    for (auto& f : m_fields)
        f->clear();
}

CField* CTaxData_Form::descriptionField() const {
    for (const auto& f : m_fields)
        if (f->flags() & CField::Description)
            return f.get();
    return nullptr;
}

namespace {
std::atomic<CTaxData_Form::PageFactory> g_genericPageBuilder{nullptr};
} // namespace

void CTaxData_Form::setGenericPageBuilder(PageFactory f) {
    g_genericPageBuilder = f;
}

int CTaxData_Form::buildGenericPages(CTaxData_Form* form, QList<BaseTaxPage*>& pages,
                                     QWidget* parent) {
    const PageFactory builder = g_genericPageBuilder;
    return builder ? builder(form, pages, parent) : 0;
}

int CTaxData_Form::createTaxPages(QList<BaseTaxPage*>& pages, QWidget* parent) {
    return (m_pageFactory ? m_pageFactory : &buildGenericPages)(this, pages, parent);
}

void CTaxData_Form::copyData(const CTaxData_Form* other) {
    if (!other || other == this)
        return;
    m_autoFilled = other->m_autoFilled;
    m_mandatory = other->m_mandatory;
    m_coupled = other->m_coupled;
    m_mainProvince = other->m_mainProvince;
    for (auto& f : m_fields) {
        CField* o = other->field(f->id());
        if (o && o->kind() == f->kind())
            f->copyFrom(*o);
    }
}

bool CTaxData_Form::isDataDifferent(const CTaxData_Form* other) const {
    if (!other)
        return true;
    if (other == this)
        return false;
    if (other->m_type != m_type || other->m_fields.size() != m_fields.size() ||
        other->m_autoFilled != m_autoFilled)
        return true;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const CField& a = *m_fields[i];
        const CField& b = *other->m_fields[i];
        if (a.id() != b.id() || a.kind() != b.kind() || !a.sameValue(b))
            return true;
    }
    return false;
}

bool CTaxData_Form::canCarryForward() const {
    for (const auto& f : m_fields)
        if (f->isCarried())
            return true;
    return false;
}

void CTaxData_Form::carryForward(const CTaxData_Form* lastYear) {
    if (!lastYear)
        return;
    for (auto& f : m_fields) {
        if (!f->isCarried())
            continue;
        CField* o = lastYear->field(f->id());
        if (o && o->kind() == f->kind())
            f->copyFrom(*o);
    }
}

void CTaxData_Form::copySharedFromPartner(const CTaxData_Form* partner) {
    if (!partner || partner == this)
        return;
    for (auto& f : m_fields) {
        if (!f->isShared())
            continue;
        CField* o = partner->field(f->id());
        if (o && o->kind() == f->kind())
            f->copyFrom(*o);
    }
}

bool CTaxData_Form::hasSharedComponent() const {
    for (const auto& f : m_fields)
        if (f->isShared())
            return true;
    return false;
}

int CTaxData_Form::serialize(int version, const CString& key, MyDataStream& s) {
    Q_UNUSED(version);
    Q_UNUSED(key);
    if (!s.IsLoading()) {
        s << qint8(m_autoFilled ? 1 : 0);
        s << qint32(m_fields.size());
        for (const auto& f : m_fields) {
            s << qint32(f->id()) << qint8(f->kind());
            f->write(s);
        }
        return s.ok() ? 0 : -1;
    }

    qint8 mark = 0;
    qint32 count = 0;
    s >> mark >> count;
    if (!s.ok() || count < 0 || count > kMaxFieldsInBody) {
        s.setStatus(QDataStream::ReadCorruptData);
        return -1;
    }
    m_autoFilled = mark != 0;
    for (qint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        qint8 kind = 0;
        s >> id >> kind;
        if (!s.ok() || kind < CField::Text || kind > CField::Date) {
            s.setStatus(QDataStream::ReadCorruptData);
            return -1;
        }
        CField* f = field(id);
        if (f && f->kind() == kind) {
            if (!f->read(s))
                return -1;
            continue;
        }
        // A field this table no longer has (or of another kind): read into a scratch field.
        FieldDef scratch{id, "", "", CField::Kind(kind), 0};
        auto tmp = makeField(scratch);
        if (!tmp->read(s))
            return -1;
        if (f && f->isTickAnswer() && kind == CField::Boolean && f->kind() == CField::Integer)
            static_cast<CIntField*>(f)->set(static_cast<CBoolField*>(tmp.get())->get() ? 1 : 0);
    }
    return s.ok() ? 0 : -1;
}

CString CTaxData_Form::getDescription() const {
    const CField* f = descriptionField();
    if (!f || f->kind() != CField::Text)
        return CString();
    CString d = static_cast<const CStringField*>(f)->get();
    return d.Trim();
}
int CTaxData_Form::calculate() {
    return 0;
}
void CTaxData_Form::prepareBeforeCalc() {}
bool CTaxData_Form::anyMsgBeforeNetfile(unsigned char, std::list<CString>&) {
    return true;
}
int CTaxData_Form::validate(unsigned char, std::list<CString>&) {
    return 0;
}
void CTaxData_Form::onCalculationStart() {}
int CTaxData_Form::writeNetfileData(std::map<std::string, std::string>&) {
    return 0;
}
std::vector<FormPageCommand> CTaxData_Form::pageCommands() const {
    return {};
}

int CTaxData_Form::fieldCode(const CField& f) {
    const char* line = f.line();
    if (!*line)
        return 0;
    int code = 0;
    for (const char* c = line; *c; ++c) {
        if (*c < '0' || *c > '9' || code > 9999999)
            return 0;
        code = code * 10 + (*c - '0');
    }
    return code;
}

int CTaxData_Form::writeNetfileData(unsigned char, NetfileGenObjParamStru& ctx) {
    for (const auto& f : m_fields) {
        const int code = fieldCode(*f);
        if (code <= 0 || (f->flags() & CField::CodeDerived))
            continue;
        switch (f->kind()) {
        case CField::Money: {
            const double v = static_cast<const CFloatField&>(*f).get();
            if (f->flags() & CField::CodeRounded)
                netfile::writeRounded(ctx, code, v);
            else
                netfile::writeTruncated(ctx, code, v, !(f->flags() & CField::CodeAtLeastOne));
            break;
        }
        case CField::Integer:
            // Answers and counts; 0 and below stand for none or not answered yet.
            if (const int n = static_cast<const CIntField&>(*f).get(); n > 0)
                netfile::writeIndicator(ctx, code, n);
            break;
        case CField::Boolean:
            if (static_cast<const CBoolField&>(*f).get())
                netfile::writeIndicator(ctx, code, 1);
            break;
        case CField::Text: {
            const CString& t = static_cast<const CStringField&>(*f).get();
            if (!t.IsEmpty())
                netfile::writeText(ctx, code, t);
            break;
        }
        case CField::Date:
            break;
        }
    }
    return 0;
}
void CTaxData_Form::setDependantInfo(DependantInfoStruct*) {}
// Test values for print tests, from the field table: each amount is its field id plus 0.25 so a
// printed figure names its field; texts name their line or id. Secret fields stay empty, so a
// test return never carries a password.
void CTaxData_Form::fillTestData() {
    for (auto& f : m_fields) {
        if (f->flags() & CField::Secret)
            continue;
        switch (f->kind()) {
        case CField::Text:
            static_cast<CStringField*>(f.get())->set(CString(QStringLiteral("Test %1").arg(
                f->line()[0] ? QString::fromUtf8(f->line()) : QString::number(f->id()))));
            break;
        case CField::Integer:
            static_cast<CIntField*>(f.get())->set(1);
            break;
        case CField::Boolean:
            static_cast<CBoolField*>(f.get())->set(true);
            break;
        case CField::Money:
            static_cast<CFloatField*>(f.get())->set(f->id() + 0.25);
            break;
        case CField::Date:
            static_cast<CDateField*>(f.get())->set(QDate(2022, 12, 31));
            break;
        }
    }
}
