#pragma once

// What a return view shows: the item's index (-1 when nothing is shown), its kind, its form,
// slip or interview type and its item id.
enum ENUMTYPE_CURRENTVIEW {
    CURRENTVIEW_NONE = 0,
    CURRENTVIEW_SLIP = 3,
    CURRENTVIEW_NOTE = 5,
    CURRENTVIEW_WIZARD = 7,
    CURRENTVIEW_FORM = 9
};

class CCurrentStatusView {
public:
    virtual ~CCurrentStatusView() = default;

    void Set(int index, ENUMTYPE_CURRENTVIEW kind, int type, int id) {
        m_index = index;
        m_kind = kind;
        m_type = type;
        m_id = id;
    }
    void Clear() { m_index = -1; }

    bool IsFormNow() const { return isNow(CURRENTVIEW_FORM); }
    bool IsSlipNow() const { return isNow(CURRENTVIEW_SLIP); }
    bool IsNoteNow() const { return isNow(CURRENTVIEW_NOTE); }
    bool IsWizardNow() const { return isNow(CURRENTVIEW_WIZARD); }
    bool IsFormNow(int formType, int id) const {
        return IsFormNow() && m_type == formType && m_id == id;
    }
    bool IsSlipNow(int slipType, int id) const {
        return IsSlipNow() && m_type == slipType && m_id == id;
    }
    bool IsWizardNow(int type) const { return IsWizardNow() && m_type == type; }
    bool IsNoteNow(int id) const { return IsNoteNow() && m_id == id; }
    int GetFormType() const { return IsFormNow() ? m_type : 0; }
    int GetSlipType() const { return IsSlipNow() ? m_type : 0; }

private:
    bool isNow(ENUMTYPE_CURRENTVIEW kind) const { return m_index >= 0 && m_kind == kind; }

    int m_index = -1;
    ENUMTYPE_CURRENTVIEW m_kind = CURRENTVIEW_NONE;
    int m_type = 0;
    int m_id = 0;
};
