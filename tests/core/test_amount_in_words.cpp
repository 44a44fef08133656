#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "core/amount_in_words.h"

namespace {

struct NumberCase {
    const char* text;
    const char* words;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class NumberInWordsTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberInWordsTest, Says) {
    EXPECT_EQ(NumberInWords(QString::fromUtf8(GetParam().text)).toStdString(), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberInWordsTest,
    ::testing::Values(
        NumberCase{"0", "нула"}, NumberCase{"1", "един"}, NumberCase{"2", "два"},
        NumberCase{"11", "единадесет"}, NumberCase{"12", "дванадесет"},
        NumberCase{"19", "деветнадесет"}, NumberCase{"20", "двадесет"}, NumberCase{"100", "сто"},
        NumberCase{"101", "сто и един"}, NumberCase{"110", "сто и десет"},
        NumberCase{"111", "сто и единадесет"}, NumberCase{"119", "сто и деветнадесет"},
        NumberCase{"120", "сто и двадесет"}, NumberCase{"1001", "хиляда и един"},
        NumberCase{"1100", "хиляда и сто"}, NumberCase{"1234", "хиляда двеста тридесет и четири"},
        NumberCase{"2002", "две хиляди и два"}, NumberCase{"11000", "единадесет хиляди"},
        NumberCase{"12345", "дванадесет хиляди триста четиридесет и пет"},
        NumberCase{"22000", "двадесет и две хиляди"}, NumberCase{"100001", "сто хиляди и един"},
        NumberCase{"102000", "сто и две хиляди"}, NumberCase{"120000", "сто и двадесет хиляди"},
        NumberCase{"201000", "двеста и една хиляди"}, NumberCase{"1000001", "един милион и един"},
        NumberCase{"1001005", "един милион хиляда и пет"},
        NumberCase{"2000100", "два милиона и сто"},
        NumberCase{"22000000", "двадесет и два милиона"},
        NumberCase{"31000000", "тридесет и един милиона"},
        NumberCase{"200000000", "двеста милиона"}, NumberCase{"2000000000", "два милиарда"},
        NumberCase{"121000000000", "сто двадесет и един милиарда"},
        NumberCase{"1000000000000", "един трилион"},
        NumberCase{"999999999999999",
                   "деветстотин деветдесет и девет трилиона деветстотин деветдесет и девет "
                   "милиарда деветстотин деветдесет и девет милиона деветстотин деветдесет и "
                   "девет хиляди деветстотин деветдесет и девет"},
        // Beyond trillions there is no scale word: the digits stand for themselves.
        NumberCase{"1000000000000000", "1000000000000000"},
        NumberCase{"-1000000000000000", "минус 1000000000000000"},
        NumberCase{"000000000000000000042", "четиридесет и два"}, NumberCase{"-5", "минус пет"},
        NumberCase{"-0", "нула"}, NumberCase{"+5", "пет"}, NumberCase{"  17  ", "седемнадесет"},
        NumberCase{"12.7", "дванадесет"}, NumberCase{"12,7", "дванадесет"},
        NumberCase{"-0.9", "нула"}, NumberCase{"", ""}, NumberCase{"   ", ""},
        NumberCase{"abc", ""}, NumberCase{"12abc", ""}, NumberCase{"1 000", ""},
        NumberCase{"-", ""}, NumberCase{".5", ""}, NumberCase{"1e3", ""}));

struct AmountCase {
    double amount;
    const char* words;
};

void PrintTo(const AmountCase& c, std::ostream* os) {
    *os << c.amount;
}

class AmountInWordsTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountInWordsTest, Says) {
    EXPECT_EQ(AmountInWords(GetParam().amount).toStdString(), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AmountInWordsTest,
    ::testing::Values(
        AmountCase{0, "нула лева"}, AmountCase{0.5, "нула лева и 50 ст."},
        AmountCase{1, "един лева"}, AmountCase{2, "два лева"},
        AmountCase{21, "двадесет и един лева"}, AmountCase{105, "сто и пет лева"},
        AmountCase{110, "сто и десет лева"}, AmountCase{123, "сто двадесет и три лева"},
        AmountCase{1000, "хиляда лева"}, AmountCase{1005, "хиляда и пет лева"},
        AmountCase{1200, "хиляда и двеста лева"}, AmountCase{1250, "хиляда двеста и петдесет лева"},
        AmountCase{2000, "две хиляди лева"}, AmountCase{21000, "двадесет и една хиляди лева"},
        AmountCase{101000, "сто и една хиляди лева"}, AmountCase{100000, "сто хиляди лева"},
        AmountCase{1000000, "един милион лева"}, AmountCase{2001000, "два милиона и хиляда лева"},
        AmountCase{3000000, "три милиона лева"},
        AmountCase{-12.30, "минус дванадесет лева и 30 ст."},
        AmountCase{12.07, "дванадесет лева и 07 ст."}, AmountCase{0.01, "нула лева и 01 ст."},
        AmountCase{1234567.89,
                   "един милион двеста тридесет и четири хиляди петстотин шестдесет и седем "
                   "лева и 89 ст."},
        // Rounded to the cent as written, not as the nearest binary double lies.
        AmountCase{1.005, "един лева и 01 ст."}, AmountCase{2.675, "два лева и 68 ст."},
        AmountCase{0.994, "нула лева и 99 ст."}, AmountCase{1.995, "два лева"},
        AmountCase{999.999, "хиляда лева"}, AmountCase{-1.995, "минус два лева"},
        AmountCase{-0.004, "нула лева"}, AmountCase{1e15, "1000000000000000 лева"},
        AmountCase{999999999999999.0,
                   "деветстотин деветдесет и девет трилиона деветстотин деветдесет и девет "
                   "милиарда деветстотин деветдесет и девет милиона деветстотин деветдесет и "
                   "девет хиляди деветстотин деветдесет и девет лева"},
        AmountCase{NAN, ""}, AmountCase{INFINITY, ""}));

}  // namespace
