#pragma once

#include "taxtypes.h"

// Every form, slip and interview type by name, defined here once. The factory builds its maker
// maps from the class lists, and a class with one type carries it as kType, so code asks for
// form<TaxData_Sch4>() or HasForm(FormType::Sch4) and never writes a type number.

// Federal and additional forms made by this library: X(number, name, class). A class listed
// under two or three types takes the type as its constructor argument and has no kType.
#define VN_FORM_CLASSES(X)                                                                         \
    X(1, T1, TaxData_T1New)                                                                        \
    X(2, Sch1Old, TaxData_Sch1_Old)                                                                \
    X(3, Sch2, TaxData_Sch2)                                                                       \
    X(4, Sch3, CTaxData_Schedule_3)                                                                \
    X(5, Sch4, TaxData_Sch4)                                                                       \
    X(6, Sch5, TaxData_Sch5)                                                                       \
    X(7, Sch7, TaxData_Sch7)                                                                       \
    X(8, Sch8Old, TaxData_Sch8)                                                                    \
    X(9, Sch9, TaxData_Sch9)                                                                       \
    X(11, Sch11, TaxData_Sch11)                                                                    \
    X(12, T776, TaxData_T776New)                                                                   \
    X(13, T778, TaxData_T778New)                                                                   \
    X(14, T929, TaxData_T929New)                                                                   \
    X(15, T1163, TaxData_T1163New)                                                                 \
    X(17, T1172, TaxData_T1172New)                                                                 \
    X(18, T1212, TaxData_T1212New)                                                                 \
    X(20, T2038, TaxData_T2038New)                                                                 \
    X(21, T2042, TaxData_T2042New)                                                                 \
    X(23, T2204, TaxData_T2204_New)                                                                \
    X(28, GST370, CTaxData_GST370)                                                                 \
    X(29, T1206, TaxData_T1206New)                                                                 \
    X(30, T626, TaxData_T626_New)                                                                  \
    X(31, T691, TaxData_T691New)                                                                   \
    X(32, T936, TaxData_T936New)                                                                   \
    X(35, T2209, TaxData_T2209_2036)                                                               \
    X(37, T2017, TaxData_T2017New)                                                                 \
    X(38, T5013, CTaxData_T5013)                                                                   \
    X(39, T1A, TaxData_T1ANew)                                                                     \
    X(40, T657, TaxData_T657New)                                                                   \
    X(49, T2222, CTaxData_T2222)                                                                   \
    X(51, T2121, TaxData_T2121New)                                                                 \
    X(52, T1DD, CTaxData_T1DD)                                                                     \
    X(53, RC71, CTaxData_RC71)                                                                     \
    X(55, T5004, TaxData_T5004)                                                                    \
    X(57, CPT20, TaxData_CPT20_New)                                                                \
    X(59, T777, TaxData_T777New)                                                                   \
    X(89, T1219, CTaxData_T1219)                                                                   \
    X(92, TL2, TaxData_TL2_New)                                                                    \
    X(93, Summary, TaxData_T1KSNew)                                                                \
    X(96, T183, TaxData_T183New)                                                                   \
    X(97, T1153, CTaxData_T1153)                                                                   \
    X(101, T1135, TaxData_T1135New)                                                                \
    X(102, T1M, TaxData_T1MNew)                                                                    \
    X(103, T1223, CTaxData_T1223)                                                                  \
    X(105, T746, TaxData_T746New)                                                                  \
    X(107, T1229, CTaxData_T1229)                                                                  \
    X(113, T1170, CTaxData_T1170)                                                                  \
    X(116, T1ADJ, CTaxData_T1ADJ)                                                                  \
    X(117, T1013, TaxData_T1013New)                                                                \
    X(118, T1032, TaxData_T1032_New)                                                               \
    X(119, Sch6, TaxData_Sch6)                                                                     \
    X(124, T2205, CTaxData_T2205)                                                                  \
    X(125, T2125, TaxData_T2125_New)                                                               \
    X(131, T2125Commission, TaxData_T2125_New)                                                     \
    X(136, RC267, TaxData_RC267New)                                                                \
    X(137, RC268, TaxData_RC268New)                                                                \
    X(138, RC269, TaxData_RC269)                                                                   \
    X(139, Sch13, TaxData_Sch13)                                                                   \
    X(145, RC359, TaxData_RC359)                                                                   \
    X(147, T2091, TaxData_T2091)                                                                   \
    X(148, RC381, TaxData_RC381)                                                                   \
    X(149, RC383, TaxData_RC383)                                                                   \
    X(150, Sch8, TaxData_Sch8_14)                                                                  \
    X(151, Unused, TaxData_UnusedForm)                                                             \
    X(157, Sch12, TaxData_Sch12_2016)                                                              \
    X(159, SummaryBeforeRefile, TaxData_T1KSNew)                                                   \
    X(160, T1255, TaxData_T2091)                                                                   \
    X(165, SummaryLastYear, TaxData_T1KSNew)                                                       \
    X(166, Sch14, TaxData_Sch14)                                                                   \
    X(171, T90, TaxData_T90)                                                                       \
    X(173, T224, TaxData_T224)                                                                     \
    X(174, T225, TaxData_T225)                                                                     \
    X(179, T777S, TaxData_T777Covid19)                                                             \
    X(181, T185, TaxData_T185)                                                                     \
    X(184, RC59, TaxData_RC59_e)                                                                   \
    X(185, RC59X, TaxData_RC59X_e)                                                                 \
    X(186, T1044, TaxData_T1044)                                                                   \
    X(193, T2043, TaxData_T2043)                                                                   \
    X(198, T1B, TaxData_T1B)                                                                       \
    X(199, T2039, TaxData_T2039)

// Form types without a class here: the province modules' forms, and types of earlier years that
// files may still hold: X(number, name).
#define VN_FORMS_ELSEWHERE(X)                                                                      \
    X(45, AB428)                                                                                   \
    X(47, ABS2)                                                                                    \
    X(48, ABS11)                                                                                   \
    X(41, BC428)                                                                                   \
    X(42, BC479)                                                                                   \
    X(43, BCS2)                                                                                    \
    X(44, BCS11)                                                                                   \
    X(86, MB428)                                                                                   \
    X(87, MB479)                                                                                   \
    X(90, MBS2)                                                                                    \
    X(91, MBS11)                                                                                   \
    X(98, NB428)                                                                                   \
    X(99, NB479)                                                                                   \
    X(94, NBS2)                                                                                    \
    X(95, NBS11)                                                                                   \
    X(60, NL428)                                                                                   \
    X(61, NL479)                                                                                   \
    X(64, NLS2)                                                                                    \
    X(65, NLS11)                                                                                   \
    X(70, NT428)                                                                                   \
    X(71, NT479)                                                                                   \
    X(72, NTS2)                                                                                    \
    X(73, NTS11)                                                                                   \
    X(66, NS428)                                                                                   \
    X(67, NS479)                                                                                   \
    X(68, NSS2)                                                                                    \
    X(69, NSS11)                                                                                   \
    X(74, NU428)                                                                                   \
    X(75, NU479)                                                                                   \
    X(76, NUS2)                                                                                    \
    X(77, NUS11)                                                                                   \
    X(24, ON428)                                                                                   \
    X(25, ON479)                                                                                   \
    X(26, ONS2)                                                                                    \
    X(27, ONS11)                                                                                   \
    X(34, ON479A)                                                                                  \
    X(78, PE428)                                                                                   \
    X(88, PE479)                                                                                   \
    X(79, PES2)                                                                                    \
    X(80, PES11)                                                                                   \
    X(36, QC440)                                                                                   \
    X(84, SK428)                                                                                   \
    X(85, SK479)                                                                                   \
    X(82, SKS2)                                                                                    \
    X(83, SKS11)                                                                                   \
    X(81, SKDependants)                                                                            \
    X(106, YT428)                                                                                  \
    X(108, YT479)                                                                                  \
    X(110, YTS2)                                                                                   \
    X(111, YTS11)                                                                                  \
    X(109, T1273)                                                                                  \
    X(156, T2203)                                                                                  \
    X(161, NonResident)                                                                            \
    X(19, OldSelfEmployment19)                                                                     \
    X(22, OldSelfEmployment22)                                                                     \
    X(33, OldSelfEmployment33)                                                                     \
    X(46, Retired46)                                                                               \
    X(58, Retired58)                                                                               \
    X(100, Retired100)                                                                             \
    X(114, Retired114)                                                                             \
    X(115, Retired115)                                                                             \
    X(120, Retired120)                                                                             \
    X(133, Retired133)                                                                             \
    X(134, Retired134)                                                                             \
    X(141, Retired141)                                                                             \
    X(177, T1134)                                                                                  \
    X(178, NeverCreated178)

// Information slips: X(number, name, class).
#define VN_SLIP_CLASSES(X)                                                                         \
    X(1, T4, CSlipData_T4)                                                                         \
    X(2, T4A, TaxData_Slip_T4A)                                                                    \
    X(3, T4AP, TaxData_Slip_T4AP)                                                                  \
    X(4, T4RSP, TaxData_Slip_T4RSP)                                                                \
    X(5, T4E, TaxData_Slip_T4E)                                                                    \
    X(6, T4AOAS, CSlipData_T4AOAS)                                                                 \
    X(7, T4RIF, TaxData_Slip_T4RIF)                                                                \
    X(8, T5, TaxData_Slip_T5)                                                                      \
    X(9, T3, TaxData_Slip_T3)                                                                      \
    X(10, T5003, CSlipData_T5003)                                                                  \
    X(11, T5007, CSlipData_T5007)                                                                  \
    X(13, T5013, TaxData_Slip_T5013)                                                               \
    X(14, T4PS, TaxData_Slip_T4PS)                                                                 \
    X(15, T4ARCA, TaxData_Slip_T4ARCA)                                                             \
    X(16, T5006, TaxData_Slip_T5006)                                                               \
    X(17, RC62, TaxData_Slip_RC62)                                                                 \
    X(18, RC210, CSlipData_RC210)                                                                  \
    X(21, ManitobaShelter, TaxData_Slip_MBShelterAssist)                                           \
    X(22, PRPP, TaxData_Slip_PRPP)                                                                 \
    X(23, T1204, TaxData_Slip_T1204)                                                               \
    X(24, NR4, TaxData_Slip_NR4)                                                                   \
    X(25, T2202, TaxData_Slip_T2202)

// Slip types without a class here: kinds the CRA download brings whose values go to forms (the
// T5008 to Schedule 3, the RRSP receipt to Schedule 7): X(number, name).
#define VN_SLIPS_ELSEWHERE(X)                                                                      \
    X(19, T5008)                                                                                   \
    X(20, RRSPReceipt)

// Interviews made by this library: X(number, name, class). Type 6 is the province managers'.
#define VN_INTERVIEW_CLASSES(X)                                                                    \
    X(1, General, TaxData_Wizard_General)                                                          \
    X(2, LastYearAmounts, TaxData_LastYearAmounts)                                                 \
    X(3, Dependants, CWizData_Dependant)                                                           \
    X(4, MedicalExpenses, CWizData_MedExp)                                                         \
    X(5, RrspContributions, TaxData_RRSPContrib)

namespace FormType {
#define VN_FORM_CONSTANT(n, name, ...) constexpr ENUMTYPE_FORM name = n;
VN_FORM_CLASSES(VN_FORM_CONSTANT)
VN_FORMS_ELSEWHERE(VN_FORM_CONSTANT)
#undef VN_FORM_CONSTANT
// The three types of the return summary's class.
constexpr bool isSummary(ENUMTYPE_FORM type) {
    return type == Summary || type == SummaryBeforeRefile || type == SummaryLastYear;
}
} // namespace FormType

namespace SlipType {
#define VN_SLIP_CONSTANT(n, name, ...) constexpr ENUMTYPE_SLIP name = n;
VN_SLIP_CLASSES(VN_SLIP_CONSTANT)
VN_SLIPS_ELSEWHERE(VN_SLIP_CONSTANT)
#undef VN_SLIP_CONSTANT
} // namespace SlipType

namespace WizardType {
#define VN_WIZARD_CONSTANT(n, name, cls) constexpr ENUMTYPE_TAXWIZARD name = n;
VN_INTERVIEW_CLASSES(VN_WIZARD_CONSTANT)
#undef VN_WIZARD_CONSTANT
constexpr ENUMTYPE_TAXWIZARD Provincial = 6;
} // namespace WizardType

// The class of a form type that this library makes. A type without a class here (a provincial
// form, a retired type, a number nobody listed) has no definition, so using it fails to compile.
template <ENUMTYPE_FORM N> struct FormClassOf;
#define VN_FORM_CLASS_OF(n, name, cls)                                                             \
    class cls;                                                                                     \
    template <> struct FormClassOf<FormType::name> { using type = cls; };
VN_FORM_CLASSES(VN_FORM_CLASS_OF)
#undef VN_FORM_CLASS_OF
template <ENUMTYPE_FORM N> using FormClass = typename FormClassOf<N>::type;
