#pragma once

#include "cstring.h"

#include <map>

class MyDataStream;

// Numbered text slots kept at the head of a person block (read password, key text, ...).
class CReservedArea {
public:
    // A reader takes no more slots, and no longer slot texts, than these; more is damage.
    static constexpr int kMaxSlots = 64;
    static constexpr int kMaxSlotText = 64 * 1024;

    void setString(int index, const CString& value);
    CString getString(int index) const;
    void clear() { m_slots.clear(); }
    void writeToArchive(MyDataStream& s) const;
    // false when the stream is damaged; the slots then hold what was read before the fault.
    bool readFromArchive(MyDataStream& s);

private:
    std::map<int, CString> m_slots;
};
