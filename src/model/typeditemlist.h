#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <vector>

// A person's list of form or slip items that knows, for each type, how many items it holds and
// which comes first, so that the calculation finds "the form of this type" without walking the
// list. The list changes only through its own functions, which keep that knowledge; it hands
// out no writable element. An item's type is set before the item is listed and stays while it is.
template <class Item, class Type, Type Item::*TypeOf> class TypedItemList {
public:
    using value_type = Item*;
    using const_iterator = typename std::list<Item*>::const_iterator;
    using iterator = const_iterator;
    using size_type = std::size_t;
    using reference = Item* const&;
    using const_reference = Item* const&;

    TypedItemList() = default;
    template <class It> TypedItemList(It first, It last) : m_items(first, last) { reindex(); }
    TypedItemList(const TypedItemList& o) : m_items(o.m_items) { reindex(); }
    TypedItemList& operator=(const TypedItemList& o) {
        if (this != &o) {
            m_items = o.m_items;
            reindex();
        }
        return *this;
    }

    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const_iterator cbegin() const { return m_items.cbegin(); }
    const_iterator cend() const { return m_items.cend(); }
    size_type size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    Item* front() const { return m_items.front(); }
    Item* back() const { return m_items.back(); }

    void push_back(Item* item) {
        m_items.push_back(item);
        if (Slot* s = slot(item)) {
            if (s->count++ == 0)
                s->first = item;
        }
    }
    void push_front(Item* item) {
        m_items.push_front(item);
        if (Slot* s = slot(item)) {
            ++s->count;
            s->first = item;
        }
    }
    const_iterator insert(const_iterator pos, Item* item) {
        const_iterator at = m_items.insert(pos, item);
        if (Slot* s = slot(item)) {
            ++s->count;
            s->first = firstFrom(m_items.begin(), item->*TypeOf);
        }
        return at;
    }
    const_iterator erase(const_iterator pos) {
        Item* item = *pos;
        const_iterator next = m_items.erase(pos);
        if (Slot* s = slot(item)) {
            // The first of the type went: the next of the type after it comes first now.
            if (--s->count == 0)
                s->first = nullptr;
            else if (s->first == item)
                s->first = firstFrom(next, item->*TypeOf);
        }
        return next;
    }
    const_iterator erase(const_iterator first, const_iterator last) {
        while (first != last)
            first = erase(first);
        return last;
    }
    // Takes every occurrence of the item out.
    void remove(Item* item) {
        for (const_iterator it = m_items.begin(); it != m_items.end();)
            it = *it == item ? erase(it) : std::next(it);
    }
    void clear() {
        m_items.clear();
        m_slots.clear();
    }
    // The same items in a new order, or other items.
    template <class It> void assign(It first, It last) {
        m_items.assign(first, last);
        reindex();
    }

    // How many items of the type the list holds, and the first of them (null when none).
    int count(Type type) const {
        if (const Slot* s = slotOf(type))
            return s->count;
        int n = 0;
        for (Item* item : m_items)
            n += item->*TypeOf == type ? 1 : 0;
        return n;
    }
    Item* first(Type type) const {
        if (const Slot* s = slotOf(type))
            return s->first;
        return firstFrom(m_items.begin(), type);
    }
    // The item when the list holds exactly one of the type; null otherwise.
    Item* single(Type type) const {
        if (const Slot* s = slotOf(type))
            return s->count == 1 ? s->first : nullptr;
        return count(type) == 1 ? first(type) : nullptr;
    }

private:
    struct Slot {
        Item* first = nullptr;
        int count = 0;
    };
    // Types below this are indexed; others (no form or slip has one, but a damaged file may
    // carry one) are looked up by walking the list.
    static constexpr std::size_t kIndexedTypes = 1024;

    static bool indexed(Type type) { return std::size_t(type) < kIndexedTypes; }
    Slot* slot(const Item* item) {
        const Type type = item->*TypeOf;
        if (!indexed(type))
            return nullptr;
        if (m_slots.size() <= std::size_t(type))
            m_slots.resize(std::size_t(type) + 1);
        return &m_slots[std::size_t(type)];
    }
    const Slot* slotOf(Type type) const {
        if (!indexed(type))
            return nullptr;
        static const Slot kNone;
        return std::size_t(type) < m_slots.size() ? &m_slots[std::size_t(type)] : &kNone;
    }
    Item* firstFrom(const_iterator it, Type type) const {
        for (; it != m_items.end(); ++it)
            if ((*it)->*TypeOf == type)
                return *it;
        return nullptr;
    }
    void reindex() {
        m_slots.clear();
        for (Item* item : m_items)
            if (Slot* s = slot(item)) {
                if (s->count++ == 0)
                    s->first = item;
            }
    }

    std::list<Item*> m_items;
    std::vector<Slot> m_slots;
};
