#include "ctaxdata_form.h"

#include "mydatastream.h"
#include "netfilegen.h"
#include "softassert.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

// A block of fields: this header, the slot array of every field the object has, then the
// fields the block adds, each at its layout's offset.
struct CTaxData_Form::FieldBlock {
    FieldBlock* previous;
};

namespace {
constexpr size_t roundUp(size_t n) {
    return (n + FieldLayout::kAlign - 1) / FieldLayout::kAlign * FieldLayout::kAlign;
}

CField* placeField(const FieldDef* row, CField::Kind kind, void* at) {
    switch (kind) {
    case CField::Text:
        return new (at) CStringField(row);
    case CField::Integer:
        return new (at) CIntField(row);
    case CField::Boolean:
        return new (at) CBoolField(row);
    case CField::Money:
        return new (at) CFloatField(row);
    case CField::Date:
        return new (at) CDateField(row);
    }
    return new (at) CStringField(row);
}
} // namespace

CTaxData_Form::CTaxData_Form(int type, int kind) : m_type(type), m_kind(kind) {}

CTaxData_Form& CTaxData_Form::operator=(const CTaxData_Form& other) {
    copyData(&other);
    return *this;
}

CTaxData_Form::~CTaxData_Form() {
    freeFields();
}

void CTaxData_Form::freeFields() {
    for (size_t i = 0; i < m_count; ++i)
        m_slots[i]->~CField();
    while (m_blocks) {
        FieldBlock* previous = m_blocks->previous;
        m_blocks->~FieldBlock();
        ::operator delete(static_cast<void*>(m_blocks));
        m_blocks = previous;
    }
    m_slots = nullptr;
    m_count = 0;
    m_layout = nullptr;
}

void CTaxData_Form::addFields(const FieldDef* defs, size_t n) {
    if (n == 0)
        return;
    const FieldLayout* layout = FieldLayout::get(m_layout, defs, n);
    const size_t total = layout->count();
    const size_t first = layout->firstOwnSlot();
    const size_t slotBytes = roundUp(total * sizeof(CField*));
    const size_t headerBytes = roundUp(sizeof(FieldBlock));
    char* memory = static_cast<char*>(::operator new(headerBytes + slotBytes + layout->ownBytes()));
    FieldBlock* block = new (memory) FieldBlock{m_blocks};
    CField** slotArray = reinterpret_cast<CField**>(memory + headerBytes);
    if (first > 0)
        std::memcpy(slotArray, m_slots, first * sizeof(CField*));
    char* placed = memory + headerBytes + slotBytes;
    for (size_t i = first; i < total; ++i)
        slotArray[i] = placeField(layout->row(i), layout->kind(i), placed + layout->offset(i));
    m_blocks = block;
    m_slots = slotArray;
    m_count = total;
    m_layout = layout;
}

CField* CTaxData_Form::knownField(int id) const {
    CField* f = field(id);
    if (!f)
        SoftAssert::fail(QStringLiteral("form type %1 has no field %2").arg(m_type).arg(id));
    return f;
}

double CTaxData_Form::otherFloat(int id) const {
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

void CTaxData_Form::setOtherFloat(int id, double v) {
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

// Another kind's value as text, and text set into a field of another kind as a page would.
CString CTaxData_Form::otherText(int id) const {
    CField* f = knownField(id);
    return f ? CString(f->toText()) : CString();
}

void CTaxData_Form::setOtherText(int id, const CString& v) {
    if (CField* f = knownField(id))
        f->setText(v.toQString());
}

void CTaxData_Form::clearFields() {
    for (CField* f : fields())
        f->clear();
}

CField* CTaxData_Form::descriptionField() const {
    for (CField* f : fields())
        if (f->flags() & CField::Description)
            return f;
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

namespace {
// Copies a value between two fields of the same kind without a virtual call.
void copyValue(CField::Kind kind, CField* to, const CField* from) {
    switch (kind) {
    case CField::Text:
        static_cast<CStringField*>(to)->set(static_cast<const CStringField*>(from)->get());
        break;
    case CField::Integer:
        static_cast<CIntField*>(to)->set(static_cast<const CIntField*>(from)->get());
        break;
    case CField::Boolean:
        static_cast<CBoolField*>(to)->set(static_cast<const CBoolField*>(from)->get());
        break;
    case CField::Money:
        static_cast<CFloatField*>(to)->set(static_cast<const CFloatField*>(from)->get());
        break;
    case CField::Date:
        static_cast<CDateField*>(to)->set(static_cast<const CDateField*>(from)->get());
        break;
    }
}
} // namespace

void CTaxData_Form::copyData(const CTaxData_Form* other) {
    if (!other || other == this)
        return;
    m_autoFilled = other->m_autoFilled;
    m_mandatory = other->m_mandatory;
    m_coupled = other->m_coupled;
    m_mainProvince = other->m_mainProvince;
    if (m_layout && other->m_layout == m_layout && m_layout->uniqueIds()) {
        // Objects of one table: each field copies the field of the same slot.
        for (size_t i = 0; i < m_count; ++i)
            copyValue(m_layout->kind(i), m_slots[i], other->m_slots[i]);
        return;
    }
    for (size_t i = 0; i < m_count; ++i) {
        CField* f = m_slots[i];
        CField* o = other->field(f->id());
        if (o && o->kind() == f->kind())
            f->copyFrom(*o);
    }
}

void CTaxData_Form::copyField(const CTaxData_Form& from, int id) {
    if (!m_layout || !from.m_layout)
        return;
    const int to = m_layout->slotOf(id);
    const int at = from.m_layout->slotOf(id);
    if (to < 0 || at < 0)
        return;
    const CField::Kind kind = m_layout->kind(size_t(to));
    if (kind == CField::Money && from.m_layout->kind(size_t(at)) == kind)
        static_cast<CFloatField*>(m_slots[to])
            ->set(static_cast<const CFloatField*>(from.m_slots[at])->get());
    else if (kind == from.m_layout->kind(size_t(at)))
        copyValue(kind, m_slots[to], from.m_slots[at]);
}

void CTaxData_Form::copyFields(const CTaxData_Form& from, int firstId, int endId) {
    if (!m_layout || !from.m_layout || &from == this)
        return;
    const std::vector<FieldLayout::SlotPair>* plan =
        m_layout->matchingSlots(from.m_layout, firstId, endId);
    if (!plan) {
        // The same pairs, looked up field by field.
        for (size_t i = 0; i < m_count; ++i) {
            const int id = m_layout->row(i)->id;
            const int at =
                id >= firstId && id < endId ? from.m_layout->slotOf(id, m_layout->kind(i)) : -1;
            if (at >= 0)
                copyValue(m_layout->kind(i), m_slots[i], from.m_slots[at]);
        }
        return;
    }
    for (const FieldLayout::SlotPair& p : *plan) {
        // Most are amounts: those without a call.
        if (p.kind == CField::Money)
            static_cast<CFloatField*>(m_slots[p.to])
                ->set(static_cast<const CFloatField*>(from.m_slots[p.from])->get());
        else
            copyValue(p.kind, m_slots[p.to], from.m_slots[p.from]);
    }
}

bool CTaxData_Form::isDataDifferent(const CTaxData_Form* other) const {
    if (!other)
        return true;
    if (other == this)
        return false;
    if (other->m_type != m_type || other->m_count != m_count || other->m_autoFilled != m_autoFilled)
        return true;
    for (size_t i = 0; i < m_count; ++i) {
        const CField& a = *m_slots[i];
        const CField& b = *other->m_slots[i];
        if (a.id() != b.id() || a.kind() != b.kind() || !a.sameValue(b))
            return true;
    }
    return false;
}

bool CTaxData_Form::canCarryForward() const {
    for (CField* f : fields())
        if (f->isCarried())
            return true;
    return false;
}

void CTaxData_Form::carryForward(const CTaxData_Form* lastYear) {
    if (!lastYear)
        return;
    for (CField* f : fields()) {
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
    for (CField* f : fields()) {
        if (!f->isShared())
            continue;
        CField* o = partner->field(f->id());
        if (o && o->kind() == f->kind())
            f->copyFrom(*o);
    }
}

bool CTaxData_Form::hasSharedComponent() const {
    for (CField* f : fields())
        if (f->isShared())
            return true;
    return false;
}

int CTaxData_Form::serialize(int version, const CString& key, MyDataStream& s) {
    Q_UNUSED(version);
    Q_UNUSED(key);
    if (!s.IsLoading()) {
        writeFields(s);
        return s.ok() ? 0 : -1;
    }
    return readFields(s);
}

void CTaxData_Form::writeFields(MyDataStream& s) const {
    s << qint8(m_autoFilled ? 1 : 0);
    s << qint32(m_count);
    for (size_t i = 0; i < m_count; ++i) {
        const CField* f = m_slots[i];
        const CField::Kind kind = m_layout->kind(i);
        // Id, kind and value go out at once; a text's bytes follow its length.
        char record[4 + 1 + 8];
        qToBigEndian<qint32>(f->id(), record);
        record[4] = char(kind);
        int size = 5;
        switch (kind) {
        case CField::Text: {
            const CString& text = static_cast<const CStringField*>(f)->get();
            qToBigEndian<qint32>(text.GetLength(), record + 5);
            s.writeBlock(record, 9);
            if (text.GetLength() > 0)
                s.writeBlock(text.GetString(), text.GetLength());
            continue;
        }
        case CField::Integer:
            qToBigEndian<qint32>(static_cast<const CIntField*>(f)->get(), record + 5);
            size += 4;
            break;
        case CField::Boolean:
            record[5] = static_cast<const CBoolField*>(f)->get() ? 1 : 0;
            size += 1;
            break;
        case CField::Money: {
            const double v = static_cast<const CFloatField*>(f)->get();
            quint64 bits;
            std::memcpy(&bits, &v, sizeof bits);
            qToBigEndian<quint64>(bits, record + 5);
            size += 8;
            break;
        }
        case CField::Date: {
            const QDate d = static_cast<const CDateField*>(f)->get();
            qToBigEndian<qint64>(d.isValid() ? d.toJulianDay() : 0, record + 5);
            size += 8;
            break;
        }
        }
        s.writeBlock(record, size);
    }
}

bool CTaxData_Form::readableAmount(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxReadAmount;
}

int CTaxData_Form::readFields(MyDataStream& s) {
    qint8 mark = 0;
    qint32 count = 0;
    s >> mark >> count;
    if (!s.ok() || count < 0 || count > kMaxFieldsInBody) {
        s.setStatus(QDataStream::ReadCorruptData);
        return -1;
    }
    m_autoFilled = mark != 0;
    m_valueOutOfRange = false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        qint8 kind = 0;
        s >> id >> kind;
        if (!s.ok() || kind < CField::Text || kind > CField::Date) {
            s.setStatus(QDataStream::ReadCorruptData);
            return -1;
        }
        // A field this table no longer has (or of another kind) is read and dropped; a tick
        // kept by an earlier version sets the answer that took its place.
        const int slot = m_layout ? m_layout->slotOf(id) : -1;
        const CField::Kind ownKind = slot >= 0 ? m_layout->kind(size_t(slot)) : CField::Text;
        CField* f = slot >= 0 && ownKind == kind ? m_slots[slot] : nullptr;
        CField* tick = slot >= 0 && kind == CField::Boolean && ownKind == CField::Integer &&
                               m_slots[slot]->isTickAnswer()
                           ? m_slots[slot]
                           : nullptr;
        switch (CField::Kind(kind)) {
        case CField::Text: {
            CString text;
            s.readCString(text, CStringField::kMaxStoredLength);
            if (f)
                static_cast<CStringField*>(f)->set(text);
            break;
        }
        case CField::Integer: {
            qint32 v = 0;
            s >> v;
            if (f)
                static_cast<CIntField*>(f)->set(v);
            break;
        }
        case CField::Boolean: {
            qint8 v = 0;
            s >> v;
            if (f)
                static_cast<CBoolField*>(f)->set(v != 0);
            else if (tick && s.ok())
                static_cast<CIntField*>(tick)->set(v != 0 ? 1 : 0);
            break;
        }
        case CField::Money: {
            double v = 0.0;
            s >> v;
            if (!f)
                break;
            if (readableAmount(v))
                static_cast<CFloatField*>(f)->set(v);
            else
                m_valueOutOfRange = true;
            break;
        }
        case CField::Date: {
            QDate d;
            qint64 day = 0;
            s.readDate(d, &day);
            if (!f)
                break;
            if (readableDay(day))
                static_cast<CDateField*>(f)->set(d);
            else
                m_valueOutOfRange = true;
            break;
        }
        }
        if (!s.ok())
            return -1;
    }
    return 0;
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

CString CTaxData_Form::entryProblem(int) const {
    return CString();
}

bool CTaxData_Form::isFieldCalculated(const CField& f) const {
    return f.isCalculated() || (f.isFromSpouse() && m_coupled);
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
    for (CField* f : fields()) {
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
    for (CField* f : fields()) {
        if (f->flags() & CField::Secret)
            continue;
        switch (f->kind()) {
        case CField::Text:
            static_cast<CStringField*>(f)->set(CString(QStringLiteral("Test %1").arg(
                f->line()[0] ? QString::fromUtf8(f->line()) : QString::number(f->id()))));
            break;
        case CField::Integer:
            static_cast<CIntField*>(f)->set(1);
            break;
        case CField::Boolean:
            static_cast<CBoolField*>(f)->set(true);
            break;
        case CField::Money:
            static_cast<CFloatField*>(f)->set(f->id() + 0.25);
            break;
        case CField::Date:
            static_cast<CDateField*>(f)->set(QDate(2022, 12, 31));
            break;
        }
    }
}
