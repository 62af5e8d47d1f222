#pragma once

#include "cmultiprovstaxmgr.h"
#include "creservedarea.h"
#include "cstring.h"
#include "formtypes.h"
#include "returnfileformat.h"
#include "stru_slipdata_calculation.h"
#include "struct_form_validate_info.h"
#include "taxcalc2022.h"
#include "taxdataitems.h"
#include "taxtypes.h"
#include "typeditemlist.h"

#include <QDate>
#include <QStringList>

#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CMemoryBlock;
class CTaxData_Form;
class CTaxData_T5013;
class DependantInfoStruct;
class SFDBarcodeFixedData;
class T1ReturnBarcodeFixedData;
class MyDataStream;
class QIODevice;
class TaxData_T1New;
class TaxData_T2209_2036;
class TaxData_TaxNote;

// The folders the report engine's files go to.
// The ids of the values read and written by id (getFedStringClaimed, getFedAmountClaimed,
// setFedAmount, setFedString). Ids up to 485 read the single T1; the others name their form.
namespace FedValue {
// Texts.
constexpr int SIN = 1;
constexpr int FirstName = 11;
constexpr int LastName = 12;
constexpr int Email = 15;
// The address to write to: the second e-mail address when the first is empty.
constexpr int EmailToWrite = 16;
// First name, one blank, last name.
constexpr int FullName = 17;
constexpr int Phone = 19;
// Amounts.
constexpr int TotalIncome = 150;
constexpr int NetIncome = 236;
constexpr int TaxableIncome = 260;
// Caregiver amount for infirm children under 18 (field 30500).
constexpr int CaregiverChildren = 367;
// Balance due when positive, refund when negative.
constexpr int Result = 483;
constexpr int Refund = 484;
constexpr int BalanceDue = 485;
// Flags and whole numbers.
constexpr int Amended = 2;
constexpr int PostBankrupt = 4;
constexpr int HasEmail = 10;
constexpr int SpouseAmount = 303;
constexpr int T183Signed = 10003;
constexpr int T1013Signed = 10004;
// Written values.
constexpr int SeveralYears = 3;
constexpr int T1032Amount = 10321;
constexpr int T1032Election = 10322;
constexpr int T183SignRequest = 10002;
constexpr int RC71SignRequest = 10005;
} // namespace FedValue

struct ReportEngineFolders {
    CString javaProject;
    CString xml;
    CString bformXml;
};
struct DataAFR;
struct NetfileGenObjParamStru;
struct STRUCT_NETFILE_TIA_FIELD_TYPE;
struct STRUCT_IMPORT_LASTYEAR_PARAM;
class TDDTaxDataOnePerson;

// One person's return inside a return file (the main taxpayer's or the spouse's): its forms,
// slips, tax notes and interview data, each in an item record the person owns, and the
// person's province managers, through which every provincial form and the provincial interview
// are created and freed.
class IndividualTaxData {
public:
    using FormList = TypedItemList<STRUCT_FORMDATA_ITEM_2004, ENUMTYPE_FORM,
                                   &STRUCT_FORMDATA_ITEM_2004::formType>;
    using SlipList = TypedItemList<STRUCT_SLIPDATA_ITEM_2004, ENUMTYPE_SLIP,
                                   &STRUCT_SLIPDATA_ITEM_2004::slipType>;
    using NoteList = std::list<STRUCT_NOTEDATA_ITEM_2004*>;
    using WizList = std::list<STRUCT_WIZDATA_ITEM_2004*>;

    // The version a person block is written with, and the tax year.
    static constexpr unsigned kFileVersion = unsigned(ReturnFileFormat::kFileVersion);
    static constexpr unsigned kTaxYear = 2022;
    static constexpr int kFirstUniqueID = 100;
    static constexpr int kNewReserved = -100;

    // Steps of one person's calculation; values above 6 calculate nothing.
    enum EnumCalculateStep : int {
        CALC_STEP_0 = 0,
        CALC_STEP_1 = 1,
        CALC_STEP_2 = 2,
        CALC_STEP_3 = 3,
        CALC_STEP_4 = 4,
        CALC_STEP_5 = 5,
        CALC_STEP_6 = 6
    };

    // ---- Life ----
    IndividualTaxData(ENUM_MultiProvsTaxMgrMode mode, DependantInfoStruct* dependants);
    virtual ~IndividualTaxData();
    IndividualTaxData(const IndividualTaxData&) = delete;
    // Releases every item with its object, then the province managers; counters, province and
    // version stay.
    void FreeData();

    // ---- Plain members ----
    ENUMTYPE_PROVINCE GetProvince() const { return m_province; }
    void SetProvince(ENUMTYPE_PROVINCE p) { m_province = p; }
    unsigned GetFileVersion() const { return m_fileVersion; }
    void SetFileVersion(unsigned v) { m_fileVersion = v; }
    unsigned GetTaxYear() const { return m_taxYear; }
    void SetTaxYear(unsigned y) { m_taxYear = y; }
    int GetReserved() const { return m_reserved; }
    void SetReserved(int r) { m_reserved = r; }
    // The counter's value without taking it.
    int PeekNextUniqueID() const { return m_nextId; }
    void SetNextUniqueID(int id) { m_nextId = id; }
    FormList& GetFormList() { return m_forms; }
    const FormList& GetFormList() const { return m_forms; }
    SlipList& GetSlipList() { return m_slips; }
    const SlipList& GetSlipList() const { return m_slips; }
    NoteList& GetNoteList() { return m_notes; }
    const NoteList& GetNoteList() const { return m_notes; }
    WizList& GetWizList() { return m_wizards; }
    const WizList& GetWizList() const { return m_wizards; }
    CReservedArea& GetReservedArea() { return m_reservedArea; }
    const CString& GetReadPassword() const { return m_readPassword; }
    void SetReadPassword(const CString& p) { m_readPassword = p; }
    DependantInfoStruct* GetDependants() const { return m_dependants; }
    bool IsCoupled() const { return m_coupled; }
    double GetT1MCarryAmount() const { return m_t1mCarryAmount; }
    void SetT1MCarryAmount(double a) { m_t1mCarryAmount = a; }
    CMultiProvsTaxMgr* GetProvMgrs() { return &m_provMgrs; }
    const CMultiProvsTaxMgr* GetProvMgrs() const { return &m_provMgrs; }

    // ---- Items ----
    STRUCT_FORMDATA_ITEM_2004* NewFormDataItem(ENUMTYPE_FORM type, int id, bool add, int sharedId,
                                               bool init);
    STRUCT_FORMDATA_ITEM_2004* GetFormDataItem(ENUMTYPE_FORM type, bool create);
    CTaxData_Form* GetFormData(ENUMTYPE_FORM type, bool create);
    CTaxData_Form* GetFormData(ENUMTYPE_FORM type, int id);
    void GetFormDataList(ENUMTYPE_FORM type, std::list<STRUCT_FORMDATA_ITEM_2004*>& list);
    void GetSlipDataList(ENUMTYPE_SLIP type, std::list<STRUCT_SLIPDATA_ITEM_2004*>& list);
    TaxData_T1New* GetMainFormData();
    STRUCT_SLIPDATA_ITEM_2004* NewSlipData(ENUMTYPE_SLIP type, int id, int sharedId);
    CTaxData_Form* GetSlipData(ENUMTYPE_SLIP type, int id, bool create);
    STRUCT_NOTEDATA_ITEM_2004* NewNoteData(int id);
    TaxData_TaxNote* GetNoteData(int id, bool create);
    TaxData_TaxNote* AllocNoteData();
    STRUCT_WIZDATA_ITEM_2004* NewWizData(ENUMTYPE_TAXWIZARD type);
    CTaxData_Form* GetWizData(ENUMTYPE_TAXWIZARD type, bool create);
    // Removes the form and, with the flag (always true), the form the province managers name
    // as its related form when the person holds exactly one of that type.
    void RemoveFormData(CTaxData_Form* form, bool withRelated = true);
    void RemoveSlipData(CTaxData_Form* slip);
    void RemoveNoteData(CTaxData_Form* note);

    // ---- Ids and sharing ----
    int GetNextUniqueID();
    // After a read: the block was read to its end, but the person is not what the file holds
    // (its province module is missing, or it holds data without exactly one T1).
    bool IsReadIncomplete() const { return m_readIncomplete; }
    int GetFormID(const CTaxData_Form* form) const;
    int GetSharedFormID(const CTaxData_Form* form) const;
    int GetSlipID(const CTaxData_Form* slip) const;
    int GetSharedSlipID(const CTaxData_Form* slip) const;
    bool SetSharedForm(const CTaxData_Form* form, int sharedId);
    bool SetSharedSlip(const CTaxData_Form* slip, int sharedId);
    bool HasSharedComponent() const;
    void SetCoupledReturn(bool coupled);

    // ---- Counting and predicates ----
    bool HasForm(ENUMTYPE_FORM type) const;
    // The forms of the type; of every type with kEveryForm.
    int GetCountOfForm(ENUMTYPE_FORM type) const;
    static constexpr ENUMTYPE_FORM kEveryForm = 0;
    int GetCountOfSlip(ENUMTYPE_SLIP type) const;
    // Self-employment statements, one each; a partnership form counts its activities instead.
    static bool isSelfEmploymentForm(ENUMTYPE_FORM type);
    bool HaveSelfBusiness() const;
    bool HaveFarmIncome() const;
    bool HaveRentalIncome() const;
    bool canBeCoupledReturn();
    ENUMTYPE_MARITAL_STATUS GetMaritalStatus();
    void SetMaritalStatus(ENUMTYPE_MARITAL_STATUS status);
    bool AllowForPrint(unsigned char edition) const;

    // ---- Visitors ----
    bool EnumTaxForms(CEnumTaxFormObj* visitor, void* context);
    bool EnumTaxSlips(CEnumTaxSlipObj* visitor, void* context);
    void EnumTaxNotes(CEnumTaxNoteObj* visitor, void* context);
    void EnumTaxWizards(CEnumTaxWizardObj* visitor, void* context);

    // ---- Copy and compare ----
    bool softCopy(const IndividualTaxData& other);
    IndividualTaxData& operator=(const IndividualTaxData& other);
    bool operator==(const IndividualTaxData& other) const;
    bool operator!=(const IndividualTaxData& other) const { return !(*this == other); }

    // ---- Province forwarders ----
    ENUMTYPE_FORM FindExtraFormToBeAdded(ENUMTYPE_FORM type);
    CTaxData_Form* _FindExtraFormToBeRemoved(CTaxData_Form* form);
    void SyncDepInfo(ENUMTYPE_FORM formType, DependantInfoStruct* dependants);
    void syncMultiProvFromT2203() {}
    void SyncDepSelAcrossMultiProvinces(int, int) {}

    // ---- Values by field id, identity, file names, filing status ----
    bool getFedStringClaimed(int id, CString& value);
    bool getFedAmountClaimed(int id, double& value);
    bool getFedAmountClaimed(int id, int& value);
    bool setFedAmount(int id, int flag, double value);
    bool setFedString(int id, const CString& text);
    CString GetFirstName();
    CString GetLastName();
    CString GetSIN();
    QDate GetDOB();
    CString GetSpouseFirstName();
    CString GetSpouseLastName();
    CString GetSpouseSIN();
    QDate GetSpouseDOB();
    void GetFirstName(CString& first, CString& second);
    void GetPersonalBasicInfo(CString& sin, CString& first, CString& second, CString& last,
                              CString& email, QDate& dob, double& amount);
    CString GetNetfileNameWithoutSuffix();
    CString GetReturnFileNameWithoutSuffix();
    CString GetReturnStatusString(int);
    void updateFilingStatus(ENUMTYPE_FORM type, int status, const CString& text);
    void CopyTaxPreparerInfo();
    void CopyT1013Pref1();
    void CopyT1013Pref2() {}

    // ---- Catalogue ----
    static CTaxData_Form* AllocFedFormData(ENUMTYPE_FORM type);
    static CTaxData_Form* AllocSlipData(ENUMTYPE_SLIP type);
    void InitNewFormData(CTaxData_Form* form);

    // ---- Form rules ----
    void NewData(ENUMTYPE_PROVINCE province, const CString& firstName, const CString& lastName,
                 const CString& sin, QDate dob, ENUMTYPE_MARITAL_STATUS maritalStatus,
                 const CString& spouseFirstName, const CString& spouseLastName,
                 const CString& spouseSin, QDate spouseDob, bool coupled);
    void MakeSureSomeFormsExist(unsigned char flags, ENUMTYPE_PROVINCE province);
    bool IsFormNeeded(ENUMTYPE_FORM type);
    void SetTaxReturnDefaultValues();
    CTaxData_Form* GetS11FormData();
    CTaxData_Form* GetS2FormData();
    int ChangeProvince(ENUMTYPE_PROVINCE from, ENUMTYPE_PROVINCE to);
    void findAddFormForProv(ENUMTYPE_PROVINCE province,
                            std::list<STRUCT_FORMDATA_ITEM_2004*>& items);
    void findRemoveFormForProv(ENUMTYPE_PROVINCE province,
                               std::list<STRUCT_FORMDATA_ITEM_2004*>& items);
    void CanAddNewForm(ENUMTYPE_FORM type, std::list<CString>& objections);
    bool _isNonResidentReturn() const { return m_province > 13; }
    // The province's Schedule 11 and Schedule 2 counterparts; 0 when it has none.
    static ENUMTYPE_FORM ProvincialSch11Type(ENUMTYPE_PROVINCE province);
    static ENUMTYPE_FORM ProvincialSch2Type(ENUMTYPE_PROVINCE province);

    // ---- Slip totals and calculation helpers ----
    void PrepareSlipsBeforeCalculate(STRU_SLIPDATA_CALCULATION& totals,
                                     std::set<ENUMTYPE_FORM>& requiredForms);
    bool IsNonrefundableCreditAllUsed();
    double getF5548(double cap);
    double getF50339(double ignored);
    double CalculateT2209Adjust15Percent();
    void CalculateT2209FedPart();
    void CalculateT2209FromFedToProv();
    void PrepareT2209List(std::list<TaxData_T2209_2036*>& list);
    double CalculatedSelfEmpIncomeForF5532();
    double CalcF5532ForSch6OrRefMedSupp(double amount);
    bool hasS6Dependants();
    bool IsDisabled();
    bool MaySchedule6Needed();
    bool MaySchedule6Needed_v2();
    bool isSpouseRelated();
    double CalculatedEarnedIncomeForT778();
    double CalculateF5530ForT778();
    void CalculateAdjustment();
    bool HaveBusinessIncome() const;
    bool HaveFishIncome() const;
    bool HaveCommissionIncome() const;
    bool HaveProfessionalIncome() const;
    int GetCountOfSFDForms() const;
    int GetCPPMonths(int unused, int monthsLeftOut);
    int GetQPPMonths(int unused, int monthsLeftOut);
    // Canada workers benefit limits, per province 0..13, eight columns (see the slip totals).
    static constexpr const double (&s_S6BoundaryIncome)[14][8] =
        taxcalc2022::kCanadaWorkersBenefitLimits;

    // ---- Interviews ----
    void ReadDataFromWizards(int type);
    void WriteDataToWizards(bool isSpouse);

    // ---- Return file ----
    int serialize(unsigned char edition, MyDataStream& s);
    void DoSthAfterReading(unsigned char edition);
    void AdjustT1KSToFrontPage();
    bool isDataTypeSerializationSkipped(ENUMTYPE_FORM type) const;

    // ---- Carry-forward ----
    void Build2003DataTo2004(STRUCT_IMPORT_LASTYEAR_PARAM* params);

    // ---- Calculation ----
    int Calculate(bool fromInterview, int changedType, EnumCalculateStep step, bool isSpouse);
    int _autoAddSomeForms();
    int _autoAddOneRelatedForm(ENUMTYPE_FORM federalType);
    int _autoRemoveSomeForms();
    int _autoCreateSch8RC381(int pensionPlanKind);
    void ExchangeDataBeforeCalc(bool fromInterview, int changedType);
    void GetIncomeThresholds(std::list<double>& thresholds);
    void GetSingleReturnOptimize(std::list<CString>&) {}
    void _calculateT1032_step1();
    void _calculateT1032_step2();
    void UpdateT1KS(bool isCurrent, IndividualTaxData* partner);
    bool isBenefitEligible(IndividualTaxData* person);
    void CalculateOtherBenefits(bool receivesGSTCredit);

    // ---- Validation, warnings, barcode and filing data ----
    // Validation, eligibility and re-filing are defined in the filing_records library, which
    // links the model; the model itself never calls them.
    int Validate(unsigned char fileKind, std::list<_STRUCT_FORM_VALIDATE_INFO*>& records);
    int ValidateWithCoupled(unsigned char fileKind, std::list<CString>& texts,
                            IndividualTaxData* spouse);
    bool AnyMsgBeforeNetfile(unsigned char fileKind, bool refile);
    int IsEligibleForElectronicFile(unsigned char fileKind, std::list<CString>& messages);
    int IsEligibleForReFile(unsigned char fileKind, std::list<CString>& messages);
    void UnsetReFile();
    int DoSurveyBeforeReFile(std::list<CString>& messages);
    // The checks of the single T1013, T1135 and pre-authorised debit form: the form's answer
    // (0 without the form); a record of kind 2 goes to the caller's list when the form reported
    // messages (defined in the filing_records library).
    int ValidateT1013(unsigned char fileKind, std::list<_STRUCT_FORM_VALIDATE_INFO*>& records);
    int ValidateT1135(unsigned char fileKind, std::list<_STRUCT_FORM_VALIDATE_INFO*>& records);
    int ValidateT185PAD(unsigned char fileKind, std::list<_STRUCT_FORM_VALIDATE_INFO*>& records);
    // The request documents of those forms, written into an open file: 0 when written, -100
    // when the person lacks the form, else the form's or the template expander's code
    // (defined in the filing_records library).
    int getT1013XMLContent(QIODevice* out);
    int getT1135XMLContent(QIODevice* out);
    int getT1135XMLPart1(QIODevice* out, std::map<std::string, std::string>& keys);
    int getT1135XMLPartEnd(QIODevice* out, std::map<std::string, std::string>& keys);
    int getT185PADXMLContent(QIODevice* out, CString& summary);
    // A request to confirm the debit of the PAD form's amount; false when there is nothing to
    // withdraw or no PAD form.
    bool getT185PADDueAmount(CString& text);
    static constexpr int kNoSuchForm = -100;
    // The person's barcode data between the section's two marks (the caller writes the
    // marks). Its content comes from the writer installed with setBarcodeWriter (the
    // filing_records library's); without one the section holds the "not eligible" mark alone.
    void WriteBarcode(bool flag, MyDataStream& s);
    // Reads past the barcode data; false when the section cannot be what a writer made (a
    // length beyond the bytes left, no end mark found in an old block), so the read must stop.
    bool ReadBarcode(MyDataStream& s);
    using BarcodeWriter = void (*)(IndividualTaxData& person, MyDataStream& s);
    // Installs the writer of the barcode data (null removes it); process-wide.
    static void setBarcodeWriter(BarcodeWriter writer);
    void getEfileDataInfo(std::map<std::string, std::string>& keys, ENUMTYPE_FORM type);
    void getNetfileDataInfo(std::map<std::string, std::string>& keys, int a, CString& text,
                            double& amount, int b);
    int prepareForReFile();
    // The T1 return XML of this person, kind 1 EFILE or 2 NETFILE, into out (none: only the
    // forms' writers run). Answers 0 when written, else the failing part's code. Defined in the
    // filing_records library, with the part writers below.
    int CreateElectronicFile(QIODevice* unused, QIODevice* out, unsigned char fileKind);
    int privateGenerateXmlFilePart1(QIODevice* out, unsigned char fileKind, int& lines);
    int privateGenerateXmlFilePartForDeceased(QIODevice* out, unsigned char fileKind, int& lines);
    int privateGenerateXmlFilePartForBankruptcy(QIODevice* out, unsigned char fileKind, int& lines);
    int privateGenerateXmlFilePartEnd(QIODevice* out, unsigned char fileKind, int& lines);
    // The header's key map (kind 1 or 2); false when the SIN is not nine digits.
    bool buildXmlHeaderKeys(unsigned char fileKind, std::map<std::string, std::string>& keys);
    void privateGenerateXmlFilePartSpouseData(CString& out, unsigned char fileKind, int& lines);
    void privateGenerateXmlFilePartAddrDataEFile(CString& out, unsigned char fileKind, int& lines);
    // Field-code lines and Selected Financial Data records; defined in the filing_records
    // library, which the model does not link.
    void WriteNetfileFreeFormatData(unsigned char fileKind, NetfileGenObjParamStru& ctx);
    // Not for a bankrupt return: the record count line (GetCountOfSFDForms, when at least 1)
    // and the statements' records; then, always, the T2091 records. Answers the records
    // written.
    unsigned WriteNetFileSFD(unsigned char fileKind, NetfileGenObjParamStru& ctx);
    // The count line and the statements' records.
    unsigned privateWriteNetFileSFD_ExceptT2091(unsigned char fileKind,
                                                NetfileGenObjParamStru& ctx);
    unsigned privateWriteNetFileSFD_T2091(unsigned char fileKind, NetfileGenObjParamStru& ctx);
    // The opening and closing tags of one Selected Financial Data record, each with a line end,
    // when there is an output; the first device, the count and the number are not used. The
    // record writers above write the same tags themselves.
    void privateWriteNetFileSFDHeader1(QIODevice* unused, QIODevice* out, int& count, int number);
    void privateWriteNetFileSFDHeader2(QIODevice* unused, QIODevice* out, int& count, int number);
    void privateWriteNetFileSFDTailer(QIODevice* out);
    // 2D-barcode data; defined in the filing_records library, which the model does not link.
    bool IsGeneralBarcodeEligible();
    int GetCountOfBarcodeSFDForms();
    void FillT1BarcodeFixedData(T1ReturnBarcodeFixedData& data);
    void setDefaultFixDataForNonBusiSFD01(SFDBarcodeFixedData& data);
    void ConvertFreeDataMapToMemoryBlock(const std::map<int, STRUCT_NETFILE_TIA_FIELD_TYPE>& map,
                                         CMemoryBlock& block);
    void GenerateT1Barcode(CMemoryBlock& block);
    void GenerateT776Barcode(CTaxData_Form* form, CMemoryBlock& block, int sequence);
    void GenerateT2042Barcode(CTaxData_Form* form, CMemoryBlock& block, int sequence);
    void GenerateT2121Barcode(CTaxData_Form* form, CMemoryBlock& block, int sequence);
    void GenerateT2125Barcode(ENUMTYPE_FORM type, CTaxData_Form* form, CMemoryBlock& block,
                              int sequence);
    void GenerateT777Barcode(CTaxData_Form* form, CMemoryBlock& block, int sequence);
    void GenerateTL2Barcode(CTaxData_Form* form, CMemoryBlock& block, int sequence);
    void GenerateT2091Barcode(CTaxData_Form* form, CMemoryBlock& block, int sequence);
    // One block per partnership activity in the barcode, appended to blocks, each advancing
    // the shared sequence number.
    void GenerateT5013Barcode(CTaxData_T5013* form, std::vector<CMemoryBlock>& blocks,
                              int& sequence);
    // The developer's test return for print tests: one form of every catalogue type up to
    // kLastTestPrintType but 8 and 46, federal and of every province, filled with test values.
    void CreateTestPrintFile();
    static constexpr ENUMTYPE_FORM kLastTestPrintType = 200;
    // The report engine's type files and each form's, slip's and note's own files, into the
    // configured folders (JAVAPROJPATH, XMLPATH, BFORM_XMLPATH) or the given ones. Nothing is
    // written when the Java project folder is empty. With given folders, each answers what it
    // could not do (a file not written, a province without its module), one text a problem;
    // the developer action's writers go on without a word.
    static void WriteJavaXMLFile();
    static void WriteJavaSlipFile();
    static void WriteJavaNoteFile();
    static QStringList WriteJavaXMLFile(const ReportEngineFolders& folders);
    static QStringList WriteJavaSlipFile(const ReportEngineFolders& folders);
    static QStringList WriteJavaNoteFile(const ReportEngineFolders& folders);

    // ---- Auto-fill (defined in the autofill library) ----
    void AutoFillReturn(TDDTaxDataOnePerson& data, DataAFR* options);
    // Its steps, defined beside it; they replace business statements in place.
    friend class AutoFillSteps;

private:
    // The form item that holds the object, or null.
    STRUCT_FORMDATA_ITEM_2004* findFormItem(const CTaxData_Form* form) const;
    STRUCT_SLIPDATA_ITEM_2004* findSlipItem(const CTaxData_Form* slip) const;
    // The single form of a type: the object of the only item of that type, else null.
    CTaxData_Form* singleForm(ENUMTYPE_FORM type) const;
    // IsFormNeeded with the forms the slips require, totalled on first use and kept in
    // slipForms for further candidates while nothing changes the slips.
    bool isFormNeeded(ENUMTYPE_FORM type, std::optional<std::set<ENUMTYPE_FORM>>& slipForms);
    // Creates the form when the person holds none of the type (next id, listed, initialised).
    CTaxData_Form* createIfMissing(ENUMTYPE_FORM type);
    // Gives a form object back to the province managers, or deletes it.
    void releaseFormObject(CTaxData_Form* form);
    void releaseWizardItem(STRUCT_WIZDATA_ITEM_2004* item);
    void removeFormItem(STRUCT_FORMDATA_ITEM_2004* item);
    // After a read: keeps the stored counter when it is in range and above every id read,
    // otherwise puts it just above the highest id.
    void settleNextId(bool storedInRange);
    // A person read or copied hands the T1's copy of last year's unused provincial tuition to
    // the province managers when the province's Schedule 11 does not hold it.
    void restoreProvincialAmount();

    double m_t1mCarryAmount = 0.0;
    CMultiProvsTaxMgr m_provMgrs;
    ENUMTYPE_PROVINCE m_province = 0;
    unsigned m_fileVersion = kFileVersion;
    unsigned m_taxYear = kTaxYear;
    int m_reserved = kNewReserved;
    int m_nextId = kFirstUniqueID;
    FormList m_forms;
    SlipList m_slips;
    NoteList m_notes;
    WizList m_wizards;
    CReservedArea m_reservedArea;
    CString m_readPassword;
    DependantInfoStruct* m_dependants = nullptr; // the family's, not owned
    bool m_coupled = false;
    bool m_readIncomplete = false;
};

// The text by which a form item is listed: "S-" for a shared item when asked, then the
// registry's name (with description and id for a multiple form).
void formDisplayName(bool withSharedMark, STRUCT_FORMDATA_ITEM_2004* item, CString& text);
