#include <gtest/gtest.h>

#include <ostream>

#include "core/identity_check.h"

namespace {

struct IdCase {
    const char* text;
    bool valid;
    const char* why;
};

void PrintTo(const IdCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" " << (c.valid ? "valid" : "invalid") << " (" << c.why << ')';
}

class EgnTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(EgnTest, Validates) {
    EXPECT_EQ(IsValidEGN(QString::fromUtf8(GetParam().text)), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EgnTest,
    ::testing::Values(
        IdCase{"7501310017", true, "31 January 1975"},
        IdCase{"7501010010", true, "sum remainder 10 gives check digit 0"},
        IdCase{"8005150040", true, "sum remainder 10 gives check digit 0"},
        IdCase{"8005150041", false, "remainder 10 is not digit 1"},
        IdCase{"7501010011", false, "wrong check digit"},
        IdCase{"8523151230", true, "month field 23: March 1885"},
        IdCase{"0545123453", true, "month field 45: May 2005"},
        IdCase{"0545123454", false, "wrong check digit"},
        IdCase{"0042291239", true, "29 February 2000, a leap year"},
        IdCase{"0002291230", false, "29 February 1900, not a leap year"},
        IdCase{"9622291232", true, "29 February 1896"},
        IdCase{"0022291234", false, "29 February 1800, not a leap year"},
        IdCase{"0142291232", false, "29 February 2001"}, IdCase{"7513010016", false, "month 13"},
        IdCase{"7533010010", false, "month field 33: month 13 of the 1800s"},
        IdCase{"7553010015", false, "month field 53: month 13 of the 2000s"},
        IdCase{"7500010015", false, "month 0"},
        IdCase{"7532010016", true, "month field 32: December 1875"},
        IdCase{"7501000011", false, "day 0"}, IdCase{"7504310010", false, "31 April"},
        IdCase{"0000000000", false, "the placeholder is not a civil number"},
        IdCase{"750131001", false, "9 characters"}, IdCase{"75013100170", false, "11 characters"},
        IdCase{"75O1310017", false, "a letter"}, IdCase{"7501 10017", false, "a blank"},
        IdCase{" 7501310017", false, "a leading blank"},
        IdCase{"７５０１３１００１７", false, "full-width digits"}, IdCase{"", false, "empty"}));

class CompanyNumberTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(CompanyNumberTest, Validates) {
    EXPECT_EQ(IsValidCompanyNumber(QString::fromUtf8(GetParam().text)), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompanyNumberTest,
    ::testing::Values(IdCase{"180340635", true, "first weighting"},
                      IdCase{"180340636", false, "wrong ninth digit"},
                      IdCase{"121604974", true, "first weighting gives 10, second gives 4"},
                      IdCase{"121604970", false, "a first remainder of 10 is not digit 0"},
                      IdCase{"874553286", true, "first weighting gives 10, second gives 6"},
                      IdCase{"870410580", true, "both weightings give 10: digit 0"},
                      IdCase{"1803406350014", true, "13 digits, first weighting"},
                      IdCase{"1803406350015", false, "13 digits, wrong thirteenth digit"},
                      IdCase{"1803406360014", false, "13 digits, wrong ninth digit"},
                      IdCase{"1803406350009", true,
                             "13 digits, thirteenth from the second weighting"},
                      IdCase{"1803406350420", true, "13 digits, both weightings give 10: digit 0"},
                      IdCase{"BG180340635", true, "VAT number"},
                      IdCase{"BG1803406350014", true, "VAT number of 13 digits"},
                      IdCase{"bg180340635", false, "lower-case prefix stays"},
                      IdCase{"Bg180340635", false, "mixed-case prefix stays"},
                      IdCase{"BG 180340635", false, "blank after the prefix"},
                      IdCase{"BGBG180340635", false, "only one prefix is dropped"},
                      IdCase{"BG7501310017", false, "10 digits after the prefix"},
                      IdCase{"BG", false, "prefix alone"}, IdCase{"18034063", false, "8 digits"},
                      IdCase{"1803406351", false, "10 digits"},
                      IdCase{"180340635001", false, "12 digits"},
                      IdCase{"18034O635", false, "a letter"},
                      IdCase{"180340635 ", false, "a trailing blank"}, IdCase{"", false, "empty"}));

}  // namespace
