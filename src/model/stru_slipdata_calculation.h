#pragma once

#include <cstdint>

// The totals, counts and flags of all of one person's information slips, built by
// IndividualTaxData::PrepareSlipsBeforeCalculate before the person's forms are calculated.
// A fresh record holds 0 everywhere except the all-EI-exempt flag (1) and the T5007 minimum
// (1.0). Members appear in record order, grouped by the slip type that fills them; every member
// is a sum over the slips of that type unless its comment says otherwise.
struct STRU_SLIPDATA_CALCULATION {
    // RC62 (17)
    double rc62Box10 = 0.0;
    double rc62Box12 = 0.0;
    // RC210 (18)
    double rc210Box10 = 0.0;

    // T3 (9)
    double t3Box21 = 0.0;
    unsigned char t3HasBox21 = 0; // a T3 with a non-zero box 21
    double t3Box21LessBox30 = 0.0;
    double t3Box21Flag1 = 0.0; // box 21 of slips whose first flag is set
    double t3Further1 = 0.0;
    double t3Box23 = 0.0;
    double t3Further2 = 0.0;
    double t3Further2Flag2Clear = 0.0;
    double t3Box25 = 0.0;
    double t3Box26LessSecond = 0.0; // box 26 less the second further amount, >= 0, flag 3 clear
    double t3Box26Flag4 = 0.0;
    double t3Box26Flag5 = 0.0;
    // The twelve T3 totals.
    double t3Box30 = 0.0;
    double t3SecondFurther = 0.0;
    double t3Box32 = 0.0;
    double t3FurtherAfter32 = 0.0; // 4th of the twelve
    double t3Box34 = 0.0;
    double t3FurtherAfter34A = 0.0;
    double t3FurtherAfter34B = 0.0; // 7th of the twelve
    double t3FurtherAfter34C = 0.0;
    double t3Box39 = 0.0;
    double t3Box49 = 0.0;
    double t3Box50 = 0.0;
    double t3Box51 = 0.0;

    // T4 (1)
    int32_t t4CountQuebecNoBox16 = 0; // province of employment 11 and box 16 not present
    int32_t t4CountOther = 0;
    double t4Box14 = 0.0;
    unsigned char indianActFlag = 0; // set by T4, T4A(P), T4E, T5007 and T4A slips
    double t4Box14EIExempt = 0.0;
    double t4Box16 = 0.0;
    double t4Box14Quebec = 0.0;
    double t4Box14Other = 0.0;
    double t4Box18 = 0.0;
    double t4Box20 = 0.0;
    double t4Box22 = 0.0;
    double t4Box24 = 0.0;
    unsigned char t4KindFlag[3] = {0, 0, 0}; // kind 0 is placement-agency income
    double t4KindAmount[3] = {0.0, 0.0, 0.0};
    double t4Box30 = 0.0;
    double t4CodeAmount[2] = {0.0, 0.0};
    double t4FurtherA = 0.0;
    double t4FurtherB = 0.0;
    double t4Box42 = 0.0;
    double t4FurtherC = 0.0;
    double t4Box44 = 0.0;
    double t4Box46 = 0.0;
    double t4FurtherD = 0.0;
    double t4Box52 = 0.0;
    double t4Box55 = 0.0;
    double t4Box55EIExempt = 0.0;
    double t4Box17 = 0.0;
    double t4Box26 = 0.0;
    double t4QPPEarnings = 0.0; // box 26 of Quebec slips without box 16
    double t4CPPEarnings = 0.0; // box 26 of all other slips
    unsigned char t4CPPExemptOnCPPSide = 0;
    unsigned char t4CPPExemptOnQPPSide = 0;
    unsigned char t4AllEIExempt = 1; // every T4 is exempt from EI premiums
    double t4FurtherE = 0.0;
    double t4QuebecFurtherESum = 0.0; // Quebec slips with further amount E: box 14 + 66 + 67
    double t4Box66 = 0.0;
    double t4Box67 = 0.0;
    double t4Box71 = 0.0;
    double t4FurtherF = 0.0;
    double t4Box85 = 0.0;
    double t4Box85Flag = 0.0;
    double t4Box87 = 0.0;
    double t4FurtherG = 0.0;
    double t4Box66And67Box22NoBox14 = 0.0; // box 22 present and box 14 zero
    double t4FBox14Box22 = 0.0;            // box 14 of T4F slips whose box 22 is present
    unsigned char t4HasT4F = 0;

    // T5 (8)
    double t5Box10 = 0.0;
    double t5Box11 = 0.0;
    double t5Box12 = 0.0;
    double t5FurtherAfter12 = 0.0;
    double t5Box13 = 0.0;
    double t5FurtherAfter13A = 0.0;
    double t5FurtherAfter13B = 0.0;
    double t5FurtherAfter13C = 0.0;
    double t5Box14 = 0.0;
    double t5Box15 = 0.0;
    double t5Box16 = 0.0;
    double t5Box17Flag = 0.0; // slips whose flag is set
    double t5Box17NoFlag = 0.0;
    double t5Box18 = 0.0;
    double t5Split[2] = {0.0, 0.0}; // first: second flag set or 65 or older
    double t5Box24 = 0.0;
    double t5Box25 = 0.0;
    double t5Box26 = 0.0;

    // T4E (5)
    double t4eBox7 = 0.0; // the last slip's present box 7, not a total
    double t4eBox14LessBox18 = 0.0;
    double t4eBox14LessBox18Box23 = 0.0;
    double t4eBox15 = 0.0;
    double t4eBox17 = 0.0;
    double t4eBox18 = 0.0;
    double t4eBox20 = 0.0;
    double t4eBox21 = 0.0;
    double t4eBox22 = 0.0;
    double t4eBox23 = 0.0;
    double t4eFurtherA = 0.0;
    double t4eBox30SecondZero = 0.0;
    double t4eSecondFurther = 0.0;
    double t4eBox33 = 0.0;
    double t4eFurtherC = 0.0;
    double t4eBox37 = 0.0;
    double t4eBox14Box22 = 0.0;
    double t4eBox18Indian = 0.0;

    // T4RSP (4)
    double t4rspBox16Flag = 0.0;
    double t4rspBox16 = 0.0;
    double t4rspBox18 = 0.0;
    double t4rspBox20 = 0.0;
    double t4rspBox22 = 0.0;
    double t4rspBox25 = 0.0;
    double t4rspBox26 = 0.0;
    double t4rspBox27 = 0.0;
    double t4rspBox28 = 0.0;    // where present
    double t4rspNegBox28 = 0.0; // magnitude where not present
    double t4rspBox30 = 0.0;
    double t4rspBox34 = 0.0;
    double t4rspBox24Sum = 0.0; // box 20 + 22 + 26 of slips whose box 24 flag is set

    // T4A(OAS) (6)
    double t4aoas[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

    // T4A(P) (3)
    double t4apBox14 = 0.0;
    unsigned char t4apBox14Flag = 0;
    double t4apBox15 = 0.0;
    double t4apBox16 = 0.0;
    double t4apBox17 = 0.0;
    double t4apBox18 = 0.0;
    double t4apBox19 = 0.0;
    double t4apBox20Less18 = 0.0;
    double t4apMaxBox21 = 0.0;
    double t4apMaxBox21Code0 = 0.0;
    double t4apBox22 = 0.0;
    double t4apFurther = 0.0;
    double t4apBox20Further = 0.0;
    double t4apBox20Indian = 0.0;
    double t4apMaxBox23 = 0.0;
    double t4apMaxBox23Code0 = 0.0;
    double t4apBox18Where18Or22 = 0.0;

    // T4A (2)
    double t4aBox16 = 0.0;
    double t4aBox18 = 0.0;
    double t4aBox20 = 0.0;
    double t4aBox22 = 0.0;
    double t4aBox24[2] = {0.0, 0.0}; // first: first flag set or 65 or older
    double t4aBox24Flag2 = 0.0;
    double t4aBox28 = 0.0; // third flag clear; plus box 106 above 10000
    double t4aFurther1 = 0.0;
    double t4aFurther2 = 0.0;
    double t4aBox104LessFurther = 0.0;
    double t4aFurther4 = 0.0;
    double t4aBox30Flag4Clear = 0.0;
    double t4aBox34 = 0.0;
    double t4aFurther5Flag5Clear = 0.0;
    double t4aBox40 = 0.0;
    double t4aBox42 = 0.0;
    double t4aBox46 = 0.0;
    double t4aIncomeTaxDeducted = 0.0;
    double t4aBox124[2] = {0.0, 0.0}; // by code 0, 1
    double t4aBox48 = 0.0;
    double t4aBox105Kind2 = 0.0; // kind 2 or more
    double t4aBox105Kind1 = 0.0;
    double t4aBox105Kind0 = 0.0;
    double t4aTaxableScholarship = 0.0;
    double t4aBox106 = 0.0;
    double t4aBox107 = 0.0;
    double t4aBox109 = 0.0;
    double t4aFurther6 = 0.0;
    double t4aBox118 = 0.0;
    double t4aBox119 = 0.0;
    double t4aFurther7 = 0.0;
    double t4aBox125 = 0.0;
    double t4aBox127 = 0.0;
    double t4aBox128 = 0.0;
    double t4aFurther8 = 0.0;
    double t4aFurther9 = 0.0;
    double t4aBox131 = 0.0;
    double t4aFurther10 = 0.0;
    double t4aFurther11[2] = {0.0, 0.0}; // split as box 24
    double t4aFurther12 = 0.0;
    double t4aBox135 = 0.0;
    double t4aBox135Flag6 = 0.0;
    double t4aFurther13[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    double t4aFurther18[2] = {0.0, 0.0}; // split as box 24
    double t4aBox197NotIndian = 0.0;
    double t4aBox198 = 0.0;
    double t4aBox199 = 0.0;
    double t4aBox200 = 0.0;
    double t4aBox201[2] = {0.0, 0.0}; // second when the seventh flag is set
    double t4aBox202 = 0.0;
    double t4aBox203NotIndian = 0.0;
    double t4aBox204 = 0.0;
    double t4aBox205 = 0.0;
    double t4aBox210 = 0.0;
    double t4aBox211 = 0.0;
    double t4aBox197Plus203Indian = 0.0;

    // T2202 (25)
    double t2202MonthsA = 0.0; // sum of the sessions' first months
    double t2202MonthsB = 0.0;
    double t2202FeesA = 0.0; // sessions whose first months count is non-zero
    double t2202FeesB = 0.0;

    // T5003 (10)
    double t5003Amount = 0.0;

    // T5007 (11)
    double t5007Box10 = 0.0;
    double t5007Box10Indian = 0.0;
    double t5007Box11 = 0.0;
    double t5007Minimum = 1.0;
    unsigned char t5007Kind3Box11 = 0;

    // T5013 slip (13): each amount x box 5 / 100
    double t5013[26] = {};

    // T4RIF (7)
    double t4rifBox16Flagged = 0.0; // flagged or 65 or older
    double t4rifBox16Other = 0.0;
    double t4rifBox18 = 0.0;
    double t4rifBox20Flagged = 0.0;
    double t4rifBox20Other = 0.0;
    double t4rifBox22Flagged = 0.0;
    double t4rifBox22Other = 0.0;
    double t4rifNegBox22 = 0.0;
    double t4rifBox24 = 0.0;
    double t4rifBox28 = 0.0;
    double t4rifFurther = 0.0;
    double t4rifBox16Further = 0.0;
    double t4rifBox28Sum = 0.0;

    // T4PS (14)
    double t4ps[13] = {};
    // T5006 (16)
    double t5006A = 0.0;
    double t5006B = 0.0;
    double t5006C = 0.0;
    // T4A-RCA (15)
    double t4arca[7] = {};
    // T1204 (23)
    double t1204Box82 = 0.0;
    double t1204Box84 = 0.0;
    int32_t t1204Count = 0;
    // Manitoba shelter benefit (21)
    double mbShelter = 0.0;
    // PRPP (22)
    double prpp[5] = {};
    // T4A box 22 with box 16 present, plus T4RIF box 28 with box 16 present
    double t4aT4rifBox16Sum = 0.0;
    // NR4 (24): four amounts x the slip's rate
    double nr4[4] = {};
    // Income tax deducted from the pension income that may be split: box 22 of T4A slips with
    // a pension or an annuity that counts as pension income, box 28 of T4RIF slips whose
    // payments count as pension income, box 30 of T4RSP slips whose annuity payments do.
    double pensionTaxT4A = 0.0;
    double pensionTaxT4RIF = 0.0;
    double pensionTaxT4RSP = 0.0;
};
