#pragma once

class IndividualTaxData;
class MyDataStream;

namespace barcode {

// The person's barcode data between the section's two marks: the "not eligible" int 0, or the
// T1 block, the number of statement blocks that follow and the blocks.
void writeSection(IndividualTaxData& person, MyDataStream& s);

// Makes every return-file save write the barcode data (IndividualTaxData::setBarcodeWriter).
void install();

} // namespace barcode
