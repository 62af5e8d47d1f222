#include "barcodefixeddata.h"

void BarcodeFixedItems::make(int width, const char* defaultText) {
    m_items.push_back(std::make_unique<FixedBarcodeItem>(*this, width, defaultText));
}

T1ReturnBarcodeFixedData::T1ReturnBarcodeFixedData(const CString& softwareCode,
                                                   const CString& trailingText)
    : m_softwareCode(softwareCode), m_trailingText(trailingText) {
    make(2, "01");                               // 1
    make(4, "2022");                             // 2
    make(8, "00000000");                         // 3 RC71
    make(9);                                     // 4 SIN
    make(8);                                     // 5 date of birth
    make(2);                                     // 6 province
    make(2);                                     // 7 province again
    make(1);                                     // 8 marital status
    make(9, "000000000");                        // 9 spouse's SIN
    make(4, "    ");                             // 10 spouse's first name
    make(30);                                    // 11 first name
    make(30);                                    // 12 last name
    make(26);                                    // 13
    make(60);                                    // 14 mailing address
    make(50);                                    // 15 city
    make(2);                                     // 16 mailing province
    make(6);                                     // 17 postal code
    make(75);                                    // 18 e-mail
    make(8, "00000000");                         // 19 date of move
    make(1, "0");                                // 20 home address same as mailing
    make(10);                                    // 21 telephone
    make(1);                                     // 22 language
    make(9, "000000000");                        // 23 spouse's net income
    make(9, "000000000");                        // 24 spouse's UCCB
    make(9, "000000000");                        // 25 spouse's UCCB repayment
    make(1, "0");                                // 26 date of death known
    make(8, "00000000");                         // 27 date of death
    make(1, "0");                                // 28 bankrupt
    make(9, "000000000");                        // 29 post-bankruptcy net income
    make(9, "000000000");                        // 30 second post-bankruptcy amount
    make(2);                                     // 31 statements
    make(3, m_softwareCode.bytes().constData()); // 32
    make(1, "F");                                // 33
    make(37);                                    // 34 trailing text
    make(8, "20230417");                         // 35
    make(1);                                     // 36 self-employed spouse
    make(1, "0");                                // 37 citizenship
    make(2, "00");                               // 38 Elections Canada
    make(1, "0");                                // 39 Aboriginal land
    make(1, "0");                                // 40 Tlicho
    make(1, "0");                                // 41 Deline
    make(5, "00000");                            // 42 Yukon settlement
    make(1, "0");                                // 43 First Nation identification
    make(2);                                     // 44 current residence
    make(1, "0");                                // 45 tax-exempt income
    make(8, "   00000");                         // 46
    make(1, "0");                                // 47 rural supplement
    make(4, "0000");                             // 48 marital change date
    make(1, "0");                                // 49 Tsawwassen lands
    make(1, "0");                                // 50 Tsawwassen First Nation
    make(1, "0");                                // 51 organ donor
    item(34).setRightPadded(m_trailingText, ' ');
}

SFDBarcodeFixedData::SFDBarcodeFixedData() {
    make(2, "03");        // 1
    make(2);              // 2 sequence
    make(2);              // 3 statement kind
    make(2, "  ");        // 4
    make(1);              // 5 yes/no answer
    make(6);              // 6
    make(9);              // 7 identification number
    make(30);             // 8
    make(30);             // 9
    make(6);              // 10 postal code
    make(8);              // 11 period start
    make(8);              // 12 period end
    make(9, "000000000"); // 13
    make(4, "0000");      // 14 percentage
    make(8, "        ");  // 15
    make(1);              // 16 second yes/no answer
    make(15);             // 17
    make(4, "    ");      // 18 count
    make(96);             // 19
    make(96);             // 20
    make(3, "   ");       // 21 number
    for (int partner = 0; partner < 3; ++partner) {
        make(30); // name
        make(30); // second text
        make(8);  // all '0'
        make(6);  // share
    }
}
