#include "fieldlayout.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {
// The rows hold no null texts: a field's line, label and name read as empty text.
const char* orEmpty(const char* s) {
    return s ? s : "";
}

FieldDef normalised(const FieldDef& d) {
    FieldDef r = d;
    r.line = orEmpty(d.line);
    r.label = orEmpty(d.label);
    r.name = orEmpty(d.name);
    return r;
}

bool sameRow(const FieldDef& kept, const FieldDef& given) {
    return kept.id == given.id && kept.kind == given.kind && kept.flags == given.flags &&
           kept.line == orEmpty(given.line) && kept.label == orEmpty(given.label) &&
           kept.choices == given.choices && kept.section == given.section &&
           kept.name == orEmpty(given.name);
}

size_t mix(size_t h, size_t v) {
    return (h ^ v) * 0x100000001b3ull + (h >> 29);
}

size_t contentHash(const FieldLayout* base, const FieldDef* defs, size_t n) {
    size_t h = mix(std::hash<const void*>()(base), n);
    for (size_t i = 0; i < n; ++i) {
        const FieldDef& d = defs[i];
        h = mix(h, size_t(unsigned(d.id)) << 8 | size_t(d.kind));
        h = mix(h, size_t(unsigned(d.flags)));
        h = mix(h, reinterpret_cast<size_t>(orEmpty(d.line)));
        h = mix(h, reinterpret_cast<size_t>(orEmpty(d.label)));
        h = mix(h, reinterpret_cast<size_t>(d.choices) ^ reinterpret_cast<size_t>(d.section));
    }
    return h;
}

// Ids a dense index may span: 2^17 of them, a 256 KB index at most.
constexpr qint64 kMaxDense = 1 << 17;
} // namespace

size_t FieldLayout::fieldBytes(CField::Kind kind) {
    size_t n = sizeof(CStringField);
    switch (kind) {
    case CField::Text:
        n = sizeof(CStringField);
        break;
    case CField::Integer:
        n = sizeof(CIntField);
        break;
    case CField::Boolean:
        n = sizeof(CBoolField);
        break;
    case CField::Money:
        n = sizeof(CFloatField);
        break;
    case CField::Date:
        n = sizeof(CDateField);
        break;
    }
    return (n + kAlign - 1) / kAlign * kAlign;
}

FieldLayout::FieldLayout(const void* owner, const FieldLayout* base, const FieldDef* defs, size_t n)
    : m_owner(owner), m_base(base) {
    if (base) {
        m_rows = base->m_rows;
        m_kinds = base->m_kinds;
    }
    m_first = m_rows.size();
    m_rows.reserve(m_first + n);
    for (size_t i = 0; i < n; ++i) {
        FieldDef d = normalised(defs[i]);
        // A kind no field class has is kept as text, so the field can still be made.
        if (d.kind < CField::Text || d.kind > CField::Date)
            d.kind = CField::Text;
        m_rows.push_back(d);
        m_kinds.push_back(quint8(d.kind));
        m_offsets.push_back(m_ownBytes);
        m_ownBytes += fieldBytes(d.kind);
    }

    if (m_rows.empty())
        return;
    int lo = m_rows.front().id, hi = lo;
    for (const FieldDef& d : m_rows) {
        lo = std::min(lo, d.id);
        hi = std::max(hi, d.id);
    }
    m_minId = lo;
    const bool slotsFit = m_rows.size() <= kSlotMask;
    m_denseCount = slotsFit ? quint32(std::min<qint64>(qint64(hi) - lo + 1, kMaxDense)) : 0;
    m_dense.assign(m_denseCount, 0);
    for (size_t slot = 0; slot < m_rows.size(); ++slot) {
        const int id = m_rows[slot].id;
        const quint32 i = quint32(id) - quint32(m_minId);
        if (i < m_denseCount) {
            m_uniqueIds = m_uniqueIds && m_dense[i] == 0;
            m_dense[i] = quint16((m_kinds[slot] + 1u) << kKindShift | slot);
        } else {
            m_sparse.emplace_back(id, int(slot));
        }
    }
    // Of fields that share an id the one added last is found: it sorts last and wins.
    std::stable_sort(m_sparse.begin(), m_sparse.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto out = m_sparse.begin();
    for (auto it = m_sparse.begin(); it != m_sparse.end(); ++it)
        if (it + 1 == m_sparse.end() || (it + 1)->first != it->first)
            *out++ = *it;
    m_uniqueIds = m_uniqueIds && out == m_sparse.end();
    m_sparse.erase(out, m_sparse.end());
}

int FieldLayout::sparseSlot(int id) const {
    auto it = std::lower_bound(m_sparse.begin(), m_sparse.end(), id,
                               [](const std::pair<int, int>& e, int key) { return e.first < key; });
    return it != m_sparse.end() && it->first == id ? it->second : -1;
}

const std::vector<FieldLayout::SlotPair>* FieldLayout::matchingSlots(const FieldLayout* other,
                                                                     int firstId, int endId) const {
    // Only a layout of the same cache is sure to outlive the plan that names it.
    if (other->m_owner != m_owner)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_matchMutex);
    for (const Match& m : m_matches)
        if (m.other == other && m.firstId == firstId && m.endId == endId)
            return m.pairs.get();
    auto pairs = std::make_unique<std::vector<SlotPair>>();
    for (size_t slot = 0; slot < m_rows.size(); ++slot) {
        if (m_rows[slot].id < firstId || m_rows[slot].id >= endId)
            continue;
        const int at = other->slotOf(m_rows[slot].id);
        if (at >= 0 && other->kind(size_t(at)) == kind(slot))
            pairs->push_back(SlotPair{quint32(slot), quint32(at), kind(slot)});
    }
    m_matches.push_back(Match{other, firstId, endId, std::move(pairs)});
    return m_matches.back().pairs.get();
}

bool FieldLayout::holds(const FieldLayout* base, const FieldDef* defs, size_t n) const {
    if (m_base != base || m_rows.size() - m_first != n)
        return false;
    // A base of this cache lives as long as the cache, so its address names it. One of another
    // (a province module's) may have gone with its module and left its address to another: its
    // rows are compared too.
    if (base && base->m_owner != m_owner &&
        (base->m_rows.size() != m_first ||
         !std::equal(base->m_rows.begin(), base->m_rows.end(), m_rows.begin(), sameRow)))
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!sameRow(m_rows[m_first + i], defs[i]))
            return false;
    return true;
}

const FieldLayout* FieldLayout::get(const FieldLayout* base, const FieldDef* defs, size_t n) {
    struct Place {
        const FieldLayout* base;
        const FieldDef* defs;
        size_t n;
        bool operator==(const Place& o) const {
            return base == o.base && defs == o.defs && n == o.n;
        }
    };
    struct PlaceHash {
        size_t operator()(const Place& p) const {
            return mix(mix(std::hash<const void*>()(p.base), std::hash<const void*>()(p.defs)),
                       p.n);
        }
    };
    // Every layout made, by the hash of its rows, and the layout last used for each table (by
    // where its rows are). Freed with the program, or with the province module whose objects
    // used them.
    struct Cache {
        std::mutex mutex;
        std::unordered_multimap<size_t, std::unique_ptr<FieldLayout>> byContent;
        std::unordered_map<Place, const FieldLayout*, PlaceHash> byPlace;
    };
    static Cache cache;

    const Place place{base, defs, n};
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto known = cache.byPlace.find(place);
    if (known != cache.byPlace.end() && known->second->holds(base, defs, n))
        return known->second;

    const size_t hash = contentHash(base, defs, n);
    const FieldLayout* layout = nullptr;
    auto range = cache.byContent.equal_range(hash);
    for (auto it = range.first; it != range.second && !layout; ++it)
        if (it->second->holds(base, defs, n))
            layout = it->second.get();
    if (!layout) {
        std::unique_ptr<FieldLayout> made(new FieldLayout(&cache, base, defs, n));
        layout = made.get();
        cache.byContent.emplace(hash, std::move(made));
    }
    cache.byPlace[place] = layout;
    return layout;
}
