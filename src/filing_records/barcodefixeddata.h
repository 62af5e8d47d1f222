#pragma once

#include "barcodeitems.h"
#include "cstring.h"

#include <memory>
#include <vector>

// The fixed-width header of a barcode block: its items in output order, numbered from 1.
class BarcodeFixedItems : public List_FixedBarcodeItem {
public:
    FixedBarcodeItem& item(int n) { return *m_items.at(size_t(n - 1)); }

protected:
    void make(int width, const char* defaultText = nullptr);

private:
    std::vector<std::unique_ptr<FixedBarcodeItem>> m_items;
};

// The 51 items (486 characters) that open the T1 block.
class T1ReturnBarcodeFixedData : public BarcodeFixedItems {
public:
    static constexpr int kItems = 51;
    static constexpr int kWidth = 486;
    // The software code is item 32's default; the trailing text fills item 34.
    T1ReturnBarcodeFixedData(const CString& softwareCode, const CString& trailingText);

private:
    CString m_softwareCode;
    CString m_trailingText;
};

// The 33 items (564 characters) that open a Selected Financial Data block.
class SFDBarcodeFixedData : public BarcodeFixedItems {
public:
    static constexpr int kItems = 33;
    static constexpr int kWidth = 564;
    SFDBarcodeFixedData();
};
