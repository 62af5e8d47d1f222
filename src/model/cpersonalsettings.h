#pragma once

class MyDataStream;

// The view settings of one return file: the side last shown (0 taxpayer, 1 spouse) and, per
// side, the kind (0 form, 1 slip, 3 note, -1 none) and id of the item last shown there.
class CPersonalSettings {
public:
    CPersonalSettings() = default;
    virtual ~CPersonalSettings();

    void init();
    // Side 0 is the taxpayer; any other value the spouse.
    void setCurrentForm(int side, int kind, int id);
    void getCurrentForm(int& side, int& kind, int& id) const;
    void getCurrentFormForSide(int side, int& kind, int& id) const;

    // Writes or reads: int 1, then side, taxpayer's kind, spouse's kind, taxpayer's id,
    // spouse's id. Returns 0, or -1 when the stream failed (the record is then left as it was).
    int Serialize(MyDataStream& s);

    bool operator==(const CPersonalSettings& o) const;
    bool operator!=(const CPersonalSettings& o) const { return !(*this == o); }

private:
    int m_side = 0;
    int m_kindSelf = 0;
    int m_kindSpouse = 0;
    int m_idSelf = 0;
    int m_idSpouse = 0;
};
