/*
 * Fills a new Firebird database with made-up but plausible scrap-yard data for benchmarks, and
 * offers helpers that open such a database or build synthetic SELECTs. generateDatabase() creates
 * the empty file, runs Generator on it, then refreshes index statistics and commits. Generator
 * works in two phases: it first writes the reference rows and plans events in memory, then replays
 * the events in date order, so that document numbers and cash balances grow as they would in real
 * use. One seeded random source feeds all of its steps, so adding, removing or reordering a draw
 * changes the data after it.
 */
#include "generator.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>

#include "core/data_module.h"
#include "core/firebird/statement.h"
#include "core/identity_check.h"

namespace {

// ---------------------------------------------------------------------------
// Word lists

const char* const kMaleNames[] = {
    "Иван",     "Георги", "Димитър", "Петър",   "Николай",  "Христо",    "Стоян",      "Тодор",
    "Васил",    "Атанас", "Йордан",  "Стефан",  "Красимир", "Веселин",   "Александър", "Борис",
    "Младен",   "Пламен", "Емил",    "Любомир", "Радослав", "Цветан",    "Илия",       "Кирил",
    "Валентин", "Ангел",  "Михаил",  "Симеон",  "Здравко",  "Станислав", "Живко",      "Диян"};
const char* const kFemaleNames[] = {"Мария",   "Иванка",  "Елена",   "Йорданка",  "Пенка",
                                    "Даниела", "Радка",   "Стефка",  "Десислава", "Цветанка",
                                    "Гергана", "Надежда", "Румяна",  "Силвия",    "Анелия",
                                    "Виолета", "Милена",  "Снежана", "Теодора",   "Галина"};
// Male forms; women's names add "а".
const char* const kFatherNames[] = {
    "Иванов",      "Георгиев", "Димитров", "Петров",   "Николаев", "Христов",    "Стоянов",
    "Тодоров",     "Василев",  "Атанасов", "Йорданов", "Стефанов", "Красимиров", "Веселинов",
    "Александров", "Борисов",  "Младенов", "Пламенов", "Емилов",   "Кирилов"};
// Masculine forms that become feminine by adding "а", because person() builds women's names that
// way. A surname with an irregular feminine form would come out wrong for about a fifth of the
// people.
const char* const kSurnames[] = {
    "Иванов",  "Петров",   "Георгиев", "Димитров", "Николов",  "Стоянов", "Христов", "Тодоров",
    "Василев", "Атанасов", "Йорданов", "Колев",    "Маринов",  "Костов",  "Илиев",   "Попов",
    "Генчев",  "Андонов",  "Русев",    "Цветков",  "Стефанов", "Ангелов", "Кирилов", "Марков",
    "Павлов",  "Минчев",   "Славов",   "Добрев",   "Пеев",     "Ненов",   "Жеков",   "Калчев"};

// The name goes into addresses and rpu into the identity card data, so a person's card is issued
// where the person lives.
struct Town {
    const char* name;
    const char* rpu;
};
// sites() takes its addresses from the first six entries with a modulo of 6, so the list must keep
// at least six.
const Town kTowns[] = {{"гр. Варна", "МВР Варна"},        {"гр. Девня", "МВР Варна"},
                       {"гр. Провадия", "МВР Варна"},     {"гр. Аксаково", "МВР Варна"},
                       {"гр. Белослав", "МВР Варна"},     {"гр. Суворово", "МВР Варна"},
                       {"с. Кичево", "МВР Варна"},        {"гр. Шумен", "МВР Шумен"},
                       {"гр. Нови пазар", "МВР Шумен"},   {"гр. Добрич", "МВР Добрич"},
                       {"гр. Балчик", "МВР Добрич"},      {"гр. Бургас", "МВР Бургас"},
                       {"гр. Търговище", "МВР Търговище"}};
const char* const kStreets[] = {
    "ул. „Дрин“",          "ул. „Христо Ботев“",    "бул. „Сливница“",
    "ул. „Васил Левски“",  "ул. „Цар Освободител“", "ул. „Кирил и Методий“",
    "ул. „Черно море“",    "ул. „Съединение“",      "ул. „Освобождение“",
    "ул. „Генерал Колев“", "ул. „Подвис“",          "ул. „Митко Илиев“",
    "ул. „Стара планина“", "ул. „Шипка“",           "ул. „Иван Вазов“",
    "ул. „Хан Аспарух“"};

const char* const kCompanyWords1[] = {"Метал", "Скрап",       "Евро",  "Балкан", "Феро",
                                      "Стил",  "Черноморски", "Транс", "Строй",  "Агро",
                                      "Авто",  "Вторични",    "Ивел",  "Дунав",  "Понт"};
const char* const kCompanyWords2[] = {"Трейд",    "Груп",   "Ресурс", "Метали", "Индъстри",
                                      "Логистик", "Инвест", "Сервиз", "Монтаж", "Рециклинг"};
// pick() is uniform, so the repeated entries act as weights: "АД" comes up once in five draws, the
// other two forms twice each.
const char* const kCompanyForms[] = {"ЕООД", "ООД", "АД", "ЕООД", "ООД"};
const char* const kOrigins[] = {"Бит", "Строителство и събаряне на сгради",
                                "Производствена дейност", "Ремонтна дейност"};

// One traded material. The range qtyLow to qtyHigh is in kilograms for a single purchase line, and
// document() multiplies it for sales. A weight of 0 keeps the material out of ordinary documents,
// which is how the first three entries appear only through dismantling.
struct Base {
    const char* name;
    const char* code;
    const char* codeText;
    double price;  // in its currency
    int currency;  // 1 leva, 2 euro, 3 dollars
    double qtyLow, qtyHigh;
    int weight;  // how often it is bought
};
// The first four are the materials of a dismantled vehicle (template lines with an article).
const Base kBases[] = {
    {"Черни метали от ИУМПС", "16 01 17", "Черни метали", 0.40, 1, 0, 0, 0},
    {"Цветни метали от ИУМПС", "16 01 18", "Цветни метали", 2.40, 1, 0, 0, 0},
    {"Катализатори", "16 08 01", "Отработени катализатори", 18.00, 1, 0, 0, 0},
    {"Акумулатори", "16 06 01*", "Оловни акумулаторни батерии", 0.95, 1, 10, 120, 6},
    {"Желязо тежко", "17 04 05", "Желязо и стомана", 0.48, 1, 50, 2500, 30},
    {"Желязо леко", "19 12 02", "Черни метали", 0.36, 1, 20, 800, 40},
    {"Чугун", "17 04 05", "Желязо и стомана", 0.42, 1, 20, 900, 12},
    {"Стомана", "17 04 05", "Желязо и стомана", 0.45, 1, 30, 1500, 12},
    {"Тенекия", "20 01 40", "Метали", 0.22, 1, 5, 300, 10},
    {"Стружки черни", "12 01 01", "Стърготини, стружки и изрезки от черни метали", 0.18, 1, 20, 600,
     4},
    {"Арматура", "17 04 05", "Желязо и стомана", 0.44, 1, 50, 1200, 6},
    {"Ламарина", "17 04 05", "Желязо и стомана", 0.40, 1, 10, 500, 6},
    {"Мед", "17 04 01", "Мед, бронз, месинг", 14.20, 1, 0.5, 40, 14},
    {"Месинг", "17 04 01", "Мед, бронз, месинг", 8.40, 1, 0.5, 30, 8},
    {"Бронз", "17 04 01", "Мед, бронз, месинг", 9.10, 1, 0.5, 25, 3},
    {"Алуминий профил", "17 04 02", "Алуминий", 3.30, 1, 1, 80, 10},
    {"Алуминиеви кутии", "15 01 04", "Метални опаковки", 1.70, 1, 0.5, 30, 9},
    {"Алуминий лят", "17 04 02", "Алуминий", 2.60, 1, 1, 60, 5},
    {"Олово", "17 04 03", "Олово", 1.05, 2, 1, 60, 3},
    {"Цинк", "17 04 04", "Цинк", 1.25, 2, 1, 40, 2},
    {"Неръждаема стомана", "17 04 05", "Желязо и стомана", 0.85, 3, 2, 150, 4},
    {"Кабели", "17 04 11", "Кабели, различни от упоменатите в 17 04 10", 2.60, 1, 1, 100, 6},
    {"Стружки цветни", "12 01 03", "Стърготини, стружки и изрезки от цветни метали", 4.50, 1, 1, 50,
     2},
    {"Електродвигатели", "16 02 14", "Излязло от употреба оборудване", 1.10, 1, 5, 200, 3},
    {"Радиатори", "17 04 01", "Мед, бронз, месинг", 5.20, 1, 2, 40, 2},
};
// nomenclature() creates at least this many articles, one per base in table order, so articles_[k]
// is the plain article of kBases[k] for each k below this count. vehicleTemplate() and
// dismantling() index articles_ by base and depend on that.
constexpr int kBaseCount = int(std::size(kBases));
// Must equal the number of kTemplate lines whose base is not -1. plan() reserves this many
// document lines for each dismantling, and a mismatch would make the line total miss the requested
// one.
constexpr int kVehicleBases = 4;  // the template's articles: kBases[0..3]

const char* const kVariants[] = {"",
                                 " – чист",
                                 " – смесен",
                                 " – с примеси",
                                 " – пакетиран",
                                 " – едър",
                                 " – дребен",
                                 " – рязан",
                                 " – пресован",
                                 " – на парчета",
                                 " – лента",
                                 " – тел",
                                 " – шина",
                                 " – тръби",
                                 " – листов",
                                 " – от демонтаж",
                                 " – от строителство",
                                 " – от бита",
                                 " – производствен",
                                 " – изолиран"};
// With 25 bases and 20 variants, 500 articles get distinct names before nomenclature() has to add
// a grade suffix.
constexpr int kVariantCount = int(std::size(kVariants));

// The meaning of norm depends on normType: kilograms taken off the vehicle first for "кг", or a
// share of what remains for "%". In kTemplate the fixed weights add up to 59 kg and the
// percentages to 100, so the parts account for the whole vehicle apart from rounding.
struct TemplateLine {
    const char* group;
    const char* code;
    const char* text;
    int base;  // kBases index, -1 none
    const char* normType;
    double norm;
};
// Fluids, batteries and parts are weighed first; the rest is split by percent.
const TemplateLine kTemplate[] = {
    {"ДРУГИ", "16 06 01*", "Оловни акумулаторни батерии", 3, "кг", 15},
    {"ТЕЧНОСТИ", "13 02 05*", "Нехлорирани моторни и смазочни масла", -1, "кг", 4},
    {"ТЕЧНОСТИ", "13 07 03*", "Други горива (включително смеси)", -1, "кг", 3},
    {"ТЕЧНОСТИ", "16 01 13*", "Спирачни течности", -1, "кг", 0.5},
    {"ТЕЧНОСТИ", "16 01 14*", "Антифризни течности, съдържащи опасни вещества", -1, "кг", 4},
    {"ДРУГИ", "16 01 07*", "Маслени филтри", -1, "кг", 0.5},
    {"ГАЗОВЕ", "14 06 01*", "Хлорофлуоровъглероди, HCFC, HFC", -1, "кг", 0.5},
    {"ДРУГИ", "16 01 10*", "Експлозивни компоненти", -1, "кг", 2},
    {"ЦВЕТНИ МЕТАЛИ", "16 08 01", "Отработени катализатори", 2, "кг", 1.5},
    {"ДРУГИ", "16 01 03", "Излезли от употреба гуми", -1, "кг", 28},
    {"ДРУГИ", "16 01 20", "Стъкло", -1, "%", 3},
    {"ПЛАСТМАСИ", "16 01 19", "Пластмаси", -1, "%", 9},
    {"ЧЕРНИ МЕТАЛИ", "16 01 17", "Черни метали", 0, "%", 72},
    {"ЦВЕТНИ МЕТАЛИ", "16 01 18", "Цветни метали", 1, "%", 6},
    {"ДРУГИ", "16 01 22", "Компоненти, неупоменати другаде", -1, "%", 10},
};

// Each vinPrefix has 8 characters and vehicle() appends 9 random digits, which gives the 17
// characters of a chassis number. A new entry needs a prefix of the same length.
struct Car {
    const char* make;
    const char* model;
    const char* vinPrefix;
    const char* country;
};
const Car kCars[] = {{"Volkswagen", "Golf IV", "WVWZZZ1J", "Германия"},
                     {"Volkswagen", "Passat B5", "WVWZZZ3B", "Германия"},
                     {"Opel", "Astra G", "W0L0TGF4", "Германия"},
                     {"Opel", "Vectra B", "W0L0JBF1", "Германия"},
                     {"Renault", "Megane", "VF1BA0F0", "Франция"},
                     {"Renault", "Kangoo", "VF1FC0JA", "Франция"},
                     {"Peugeot", "206", "VF32AKFX", "Франция"},
                     {"Ford", "Focus", "WF0AXXWP", "Германия"},
                     {"Fiat", "Punto", "ZFA18800", "Италия"},
                     {"Audi", "A4", "WAUZZZ8D", "Германия"},
                     {"BMW", "320d", "WBAAL710", "Германия"},
                     {"Mercedes-Benz", "C 200", "WDB20202", "Германия"},
                     {"Toyota", "Corolla", "SB153ABK", "Япония"},
                     {"Лада", "2107", "XTA21070", "Русия"},
                     {"Skoda", "Octavia", "TMBZZZ1U", "Чехия"}};
const char* const kColors[] = {"Бял",   "Черен", "Сив металик", "Червен", "Син",
                               "Зелен", "Бордо", "Сребрист",    "Жълт"};
const char* const kPlateLetters[] = {"А", "В", "Е", "К", "М", "Н", "О", "Р", "С", "Т", "У", "Х"};
// Repeats set the frequency: "В" is drawn three times in seven and "Н" twice in seven.
const char* const kPlateRegions[] = {"В", "В", "В", "Н", "ТХ", "А", "Н"};

// weightLow and weightHigh bound the weight in kilograms, which weee() draws and rounds to one
// decimal.
struct Appliance {
    const char* make;
    const char* model;
    const char* annex1;
    const char* annex2;
    const char* components;
    double weightLow, weightHigh;
};
const Appliance kAppliances[] = {
    {"Snaige", "RF34SM", "1. Големи домакински уреди", "1.2. Хладилници",
     "Компресор, топлообменник, пластмасов корпус", 40, 70},
    {"Indesit", "IWSC 51051", "1. Големи домакински уреди", "1.5. Перални машини",
     "Двигател, барабан, помпа", 55, 75},
    {"Gorenje", "EC 5111", "1. Големи домакински уреди", "1.6. Готварски печки",
     "Нагреватели, фурна, метален корпус", 35, 50},
    {"Samsung", "LE32C450", "4. Потребителски уреди", "4.2. Телевизори",
     "Пълен комплект, без дистанционно", 8, 15},
    {"Philips", "HD4646", "2. Малки домакински уреди", "2.3. Кани и чайници", "Нагревател", 1, 2},
    {"Bosch", "GSB 13 RE", "6. Електрически и електронни инструменти", "6.1. Бормашини",
     "Двигател, патронник", 1.5, 3},
    {"Dell", "OptiPlex 7010", "3. Информационно оборудване", "3.1. Компютри",
     "Дънна платка, захранване, твърд диск", 7, 12}};

// ---------------------------------------------------------------------------

class Rng {
public:
    // The engine is fully determined by the seed, but the standard leaves the algorithms of the
    // distributions to the library, so the same seed may give other data with another standard
    // library.
    explicit Rng(quint64 seed) : g_(seed) {}
    // Both ends are included, and low must not exceed high, or the distribution's precondition is
    // broken. Callers with a range that can be empty, such as site(), check first.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(g_); }
    double real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(g_);
    }
    bool chance(double p) { return real(0, 1) < p; }
    // Takes the array by reference so that its length is deduced at compile time. A plain pointer
    // will not compile here, which rules out a wrong length.
    template <typename T, size_t N>
    const T& pick(const T (&a)[N]) {
        return a[between(0, int(N) - 1)];
    }
    // An index in [0, n) favouring the first ones: regular customers, usual articles.
    int skewed(int n, double power) {
        // Raising a uniform number to a power above 1 pushes it towards 0. With n = 100 and power
        // 2 a draw of 0.5 gives index 25, so half of the draws land in the first quarter. The
        // min() covers a draw that rounds up to 1, which would otherwise give index n. n must be
        // at least 1.
        return std::min(n - 1, int(n * std::pow(real(0, 1), power)));
    }
    // Built digit by digit rather than from a number, so that leading zeros survive and the length
    // is exactly count.
    QString digits(int count) {
        QString s;
        for (int i = 0; i < count; ++i) s += QChar('0' + between(0, 9));
        return s;
    }

private:
    std::mt19937_64 g_;
};

// Rounds to hundredths, halves away from zero. Sums are rounded with it before they are stored and
// before they change the cash balance, so the two stay in step.
double round2(double v) {
    return std::round(v * 100) / 100;
}

QString cut(const QString& s, int n) {
    return s.left(n);
}

// A civil number with a real birth date, the sex in the ninth digit and the check digit.
QString makeEgn(Rng& r, const QDate& birth, bool male) {
    int month = birth.month();
    // The civil number has only two year digits, so births from 2000 on are marked by adding 40 to
    // the month: May 2001 is written 0145.
    if (birth.year() >= 2000) month += 40;
    // Doubling a number from 0 to 499 gives an even value from 0 to 998, and adding 1 for women
    // makes it odd. The last of the three digits therefore carries the sex without a second check.
    const int region = r.between(0, 499) * 2 + (male ? 0 : 1);
    QString s = QStringLiteral("%1%2%3%4")
                    .arg(birth.year() % 100, 2, 10, QChar('0'))
                    .arg(month, 2, 10, QChar('0'))
                    .arg(birth.day(), 2, 10, QChar('0'))
                    .arg(region, 3, 10, QChar('0'));
    // Weighted sum of the first nine digits modulo 11, with a remainder of 10 written as 0. For
    // 750102001 the sum is 14 + 20 + 5 + 18 + 6 = 63, and 63 % 11 gives the check digit 8.
    static constexpr int kWeights[9] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += kWeights[i] * (s[i].unicode() - '0');
    const int c = sum % 11;
    return s + QChar('0' + (c == 10 ? 0 : c));
}

// A nine-digit company number (EIK) with its check digit.
QString makeEik(Rng& r) {
    // Starting with 1 or 2 keeps the first digit from being zero, so the string has eight digits
    // before the check digit is added.
    const QString s = QString::number(r.between(1, 2)) + r.digits(7);
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += (i + 1) * (s[i].unicode() - '0');
    int c = sum % 11;
    // A remainder of 10 does not fit in one digit, so the sum is taken again with weights 3 to 10
    // instead of 1 to 8. For 10011000 the first sum is 1 + 4 + 5 = 10, the second is 3 + 6 + 7 =
    // 16, and the check digit is 5. If the second remainder is 10 too, the digit is 0.
    if (c == 10) {
        sum = 0;
        for (int i = 0; i < 8; ++i) sum += (i + 3) * (s[i].unicode() - '0');
        c = sum % 11;
        if (c == 10) c = 0;
    }
    return s + QChar('0' + c);
}

struct Person {
    QString name, egn, card, rpu, address;
    QDate cardDate;
};

// number already holds the "BG" prefix when vat is set. officer indexes persons_, whose entry
// supplies the name and identity card on the company's documents.
struct Company {
    QString name, number, address;
    int officer;  // index of the person who represents it
    bool vat;
};

// base indexes kBases and decides the currency of price, so go through leva() before comparing or
// adding prices of different articles.
struct Article {
    qint64 id;
    int base;
    QString text;
    double price;  // in the base's currency
};

// One planned happening, held in memory until fill() writes it. The append calls in plan()
// initialise it by position, so the member order matters. Only a dismantling sets ref, and the
// default of -1 can never equal an event index, which vehicle() relies on when it looks at its
// neighbour.
struct Event {
    enum Kind { Document, Vehicle, Dismantling, Weee, Salary };
    QDateTime at;
    Kind kind;
    int site;
    int type = 0;   // documents: 0 purchase, 1 sale
    int lines = 0;  // documents: how many lines
    int ref = -1;   // dismantling: the vehicle event's index
};

// Holds the whole generation state for one run. The steps in run() build on each other: the
// vehicle template needs article ids, companies need persons, and the replay needs rates,
// articles, people and the plan. The counters and balances start at zero and are not reset, so an
// object is meant for a single run() on an empty database.
class Generator {
public:
    Generator(Tdm& dm, const GeneratorOptions& o,
              const std::function<void(const QString&)>& progress)
        : dm_(dm), o_(o), r_(o.seed), progress_(progress) {
        // The requested totals are worked out once and stored in the copied options, because
        // people() and plan() must both work from the same numbers.
        o_.documents = o.documentCount();
        o_.lines = o.lineCount();
        today_ = QDate::currentDate();
        // The period ends today and includes both ends. With days = 30 it starts 29 days ago and
        // days_ becomes 30. A days value of 0 selects the length in years instead. Since it hangs
        // on the current date, the same seed on another day gives other dates.
        start_ = o.days ? today_.addDays(1 - o.days) : today_.addYears(-o.years).addDays(1);
        days_ = int(start_.daysTo(today_)) + 1;
    }

    GeneratorCounts run() {
        sites();
        rates();
        nomenclature();
        vehicleTemplate();
        people();
        plan();
        fill();
        return counts_;
    }

private:
    // Every row inserted counts towards the next commit.
    void inserted() {
        // Committing in batches keeps the amount of uncommitted work bounded. The retaining form
        // is needed here because fill() goes on using its prepared statements after it.
        if (++pending_ >= 10'000) {
            dm_.commitRetaining();
            pending_ = 0;
        }
    }
    // The values must stand in the order of the statement's question marks, since nothing ties
    // them to column names. The result is the id for statements with RETURNING ID and 0 for the
    // others, so a 0 from those must not be used as a key.
    qint64 insert(fb::Statement& st, const QVariantList& values) {
        st.bindAll(values);
        st.execute();
        inserted();
        return st.hasRow() ? st.value(0).toLongLong() : 0;
    }

    // Share of the time from the first day to today, for prices that rise.
    double age(const QDate& d) const { return double(start_.daysTo(d)) / std::max(1, days_); }

    void sites() {
        static const char* const kNames[] = {
            "Варна - Западна пром. зона", "Девня - Повеляново",
            "Шумен - Индустриална зона",  "Добрич - Северна пром. зона",
            "Провадия - Промишлена зона", "Нови пазар - Промишлена зона"};
        fb::Statement st(dm_.tr(), "INSERT INTO SKL (ID, NAM, ADR) VALUES (?, ?, ?)");
        // Site ids run from 1 without gaps and are set here explicitly, because site() draws them
        // as plain numbers. Past the named ones a site is called by its number.
        for (int i = 1; i <= o_.sites; ++i) {
            const QString name = i <= int(std::size(kNames)) ? QString::fromUtf8(kNames[i - 1])
                                                             : QStringLiteral("Обект %1").arg(i);
            insert(st, {i, name,
                        QStringLiteral("%1, Промишлена зона, парцел %2")
                            .arg(QString::fromUtf8(kTowns[(i - 1) % 6].name))
                            .arg(i * 3 + 1)});
        }
        fb::Statement cfg(dm_.tr(),
                          "INSERT INTO CONFIG (SECTION, KEYWORD, VALUE1) VALUES (?, ?, ?)");
        const QString eik = makeEik(r_);
        // The temporary vector lives until the loop ends because it is itself the range
        // expression, so the bound references stay valid.
        for (const auto& [key, value] :
             std::vector<std::pair<QString, QString>>{{"01", "Феромет Трейд ЕООД"},
                                                      {"02", eik},
                                                      {"03", "BG" + eik},
                                                      {"04", "гр. Варна, Западна промишлена зона"},
                                                      {"05", "Стоян Николаев Петков"}})
            insert(cfg, {"whoami", key, value});
        insert(cfg, {"default", "RPU", "МВР Варна"});
    }

    // One row a month: the euro is fixed, the dollar wanders.
    void rates() {
        fb::Statement st(dm_.tr(), "INSERT INTO RATIO (RDATE, RUSD, REUR) VALUES (?, ?, ?)");
        double usd = 1.75;
        // Starts on the first of the month that contains start_, even when that lies before the
        // period, so that each day of the period finds a rate for its month.
        for (QDate d(start_.year(), start_.month(), 1); d <= today_; d = d.addMonths(1)) {
            // A random walk of at most 0.04 a month, held between 1.50 and 1.95 so that a long
            // period cannot drift to absurd prices.
            usd = std::clamp(usd + r_.real(-0.04, 0.04), 1.50, 1.95);
            insert(st, {d, std::round(usd * 100000) / 100000, 1.95583});
            // Year times 12 plus month is unique and in calendar order: December 2024 gives 24300
            // and January 2025 gives 24301. leva() must build its key in the same way.
            rateByMonth_[d.year() * 12 + d.month()] = {usd, 1.95583};
        }
    }
    // Converts an article's price to leva at the rate of the month of d. A month without a row
    // falls back to fixed rates instead of failing. For a price of 1.05 euro the result is 1.05 *
    // 1.95583, about 2.05 leva.
    double leva(const Article& a, const QDate& d) const {
        const Base& b = kBases[a.base];
        if (b.currency == 1) return a.price;
        const auto it = rateByMonth_.find(d.year() * 12 + d.month());
        const auto [usd, eur] = it == rateByMonth_.end() ? std::pair(1.7, 1.95583) : it->second;
        return a.price * (b.currency == 2 ? eur : usd);
    }

    // A group per material; its articles are the material's grades and forms.
    void nomenclature() {
        fb::Statement group(dm_.tr(),
                            "INSERT INTO PL (PID, NN, LVL, TEXT) VALUES (0, 0, 1, ?) RETURNING ID");
        fb::Statement article(dm_.tr(),
                              "INSERT INTO PL (PID, NN, LVL, TEXT, CODE1, TEXT1, MR, P1, P2, P3) "
                              "VALUES (?, 0, 3, ?, ?, ?, 'КГ', ?, ?, ?) RETURNING ID");
        QVector<qint64> groups;
        for (const Base& b : kBases) groups << insert(group, {QString::fromUtf8(b.name).toUpper()});
        counts_.groups = groups.size();
        // Never fewer than one article per base, even if fewer were asked for, because other steps
        // look up the first kBaseCount articles by base index.
        const int n = std::max(o_.articles, kBaseCount);
        for (int i = 0; i < n; ++i) {
            // The index is read like a mixed-radix number: base changes fastest, then variant,
            // then grade. With 25 bases and 20 variants, i = 537 gives base 12, variant 1 and
            // grade 1, and the text then ends in "сорт 2".
            const int base = i % kBaseCount;
            const int variant = (i / kBaseCount) % kVariantCount;
            const int grade = i / (kBaseCount * kVariantCount);
            const Base& b = kBases[base];
            QString text = QString::fromUtf8(b.name) + QString::fromUtf8(kVariants[variant]);
            if (grade > 0) text += QStringLiteral(", сорт %1").arg(grade + 1);
            // The first article of each base keeps the table price, and the others vary from 70 to
            // 120 percent of it, rounded to three decimals.
            const double price =
                i < kBaseCount ? b.price : std::round(b.price * r_.real(0.7, 1.2) * 1000) / 1000;
            // The price goes into one of P1, P2 and P3 according to the base's currency, and the
            // other two are stored as 0.
            const QVariantList p = {b.currency == 1 ? price : 0.0, b.currency == 2 ? price : 0.0,
                                    b.currency == 3 ? price : 0.0};
            const qint64 id =
                insert(article, {groups[base], text, b.code, b.codeText, p[0], p[1], p[2]});
            articles_.append({id, base, text, price});
            // Keeps positions in articles_, not database ids. The plain article comes first in
            // each list, so the skewed choice in document() makes it the usual one.
            byBase_[base].append(int(articles_.size()) - 1);
        }
        counts_.articles = articles_.size();
        // The upper bound of the weighted draw in document(). It has to be the full sum of the
        // weights, 197 with this table: a larger value would let that search run past the end of
        // kBases.
        for (int i = 0; i < kBaseCount; ++i) baseWeightTotal_ += kBases[i].weight;
    }

    void vehicleTemplate() {
        fb::Statement st(dm_.tr(),
                         "INSERT INTO MPSTEMPLATE (POZ, PLTXT, CODE1, TEXT1, MEASURE1, PLID, "
                         "NORMATYP, NORMAVAL) VALUES (?, ?, ?, ?, 'кг', ?, ?, ?)");
        int poz = 0;
        for (const TemplateLine& t : kTemplate)
            insert(st,
                   {++poz, t.group, t.code, t.text,
                    t.base < 0 ? QVariant() : QVariant(articles_[t.base].id), t.normType, t.norm});
    }

    // Names, birth date, civil number and card data are drawn to agree with each other: the sex
    // decides the name endings and the parity of the ninth digit. Births run from 1940 into 2002,
    // so both ways of writing the month occur. Cards are dated at most ten years before start_, so
    // no card is newer than the first document.
    Person person() {
        const bool male = r_.chance(0.8);
        const QString father = QString::fromUtf8(r_.pick(kFatherNames));
        const QString surname = QString::fromUtf8(r_.pick(kSurnames));
        Person p;
        p.name = male ? QStringLiteral("%1 %2 %3")
                            .arg(QString::fromUtf8(r_.pick(kMaleNames)), father, surname)
                      : QStringLiteral("%1 %2а %3а")
                            .arg(QString::fromUtf8(r_.pick(kFemaleNames)), father, surname);
        const QDate birth = QDate(1940, 1, 1).addDays(r_.between(0, 63 * 365));
        p.egn = makeEgn(r_, birth, male);
        p.card = QStringLiteral("6%1").arg(r_.digits(8));
        p.cardDate = start_.addDays(-r_.between(0, 3650));
        const Town& town = r_.pick(kTowns);
        p.rpu = QString::fromUtf8(town.rpu);
        p.address = cut(QStringLiteral("%1, %2 № %3")
                            .arg(QString::fromUtf8(town.name), QString::fromUtf8(r_.pick(kStreets)))
                            .arg(r_.between(1, 120)),
                        64);
        return p;
    }

    void people() {
        // One person per five documents, within 200 to 30,000, and one company per twenty persons.
        // For 10,000 documents that makes 2,000 persons and 100 companies. The lower bounds keep a
        // tiny database from repeating the same few names.
        const int persons = int(std::clamp<qint64>(o_.documents / 5, 200, 30'000));
        for (int i = 0; i < persons; ++i) persons_.append(person());
        const int companies = std::clamp(persons / 20, 20, 1'500);
        for (int i = 0; i < companies; ++i) {
            Company c;
            c.name = QStringLiteral("%1 %2 %3")
                         .arg(QString::fromUtf8(r_.pick(kCompanyWords1)),
                              QString::fromUtf8(r_.pick(kCompanyWords2)),
                              QString::fromUtf8(r_.pick(kCompanyForms)));
            c.vat = r_.chance(0.6);
            c.number = (c.vat ? "BG" : "") + makeEik(r_);
            // Checks the generated number against the program's own rule, so that a mismatch
            // between the two stops the run at once instead of filling the tables with numbers the
            // program rejects.
            if (!IsValidCompanyNumber(c.number)) throw std::logic_error("bad company number");
            const Town& town = r_.pick(kTowns);
            c.address =
                cut(QStringLiteral("%1, %2 № %3")
                        .arg(QString::fromUtf8(town.name), QString::fromUtf8(r_.pick(kStreets)))
                        .arg(r_.between(1, 90)),
                    64);
            c.officer = r_.between(0, persons - 1);
            companies_.append(c);
        }
    }

    // A random moment of the period between 7:30 and 17:30. A Sunday is drawn again with a
    // probability of 85 percent, which leaves a few of them. Because the redraw is a matter of
    // chance, the loop also ends when the period holds nothing but a Sunday.
    QDateTime workingMoment() {
        QDate d = start_.addDays(r_.between(0, days_ - 1));
        while (d.dayOfWeek() == 7 && r_.chance(0.85)) d = start_.addDays(r_.between(0, days_ - 1));
        return QDateTime(d, QTime(7, 30).addSecs(r_.between(0, 10 * 3600)));
    }
    int site() {
        // The first site is the main yard.
        if (o_.sites == 1 || r_.chance(0.5)) return 1;
        return r_.between(2, o_.sites);
    }

    // Every event with its date, then lines spread over the documents so
    // that the totals are exactly the ones asked for.
    void plan() {
        const qint64 vehicles = o_.documents / 25;
        qint64 dismantled = 0;
        // Each dismantling uses up one document and four lines of the requested totals. Capping
        // both at half leaves room for ordinary documents: 10,000 documents and 100,000 lines
        // allow at most min(5,000, 12,500) = 5,000.
        const qint64 maxDismantled = std::min(o_.documents / 2, o_.lines / (2 * kVehicleBases));
        for (qint64 i = 0; i < vehicles; ++i) {
            const int index = int(events_.size());
            events_.append({workingMoment(), Event::Vehicle, site()});
            // At least a day after the vehicle, so sorting by time keeps the purchase first.
            // dismantling() looks its vehicle up by index and would throw if it had not been
            // written yet.
            const QDateTime at = events_[index].at.addDays(r_.between(1, 10)).addSecs(1800);
            // A dismantling that would fall after today is dropped, and the vehicle then stays
            // whole. It must be appended directly after its vehicle, since vehicle() finds it by
            // looking at the next index.
            if (dismantled < maxDismantled && at.date() <= today_ && r_.chance(0.75)) {
                events_.append(
                    {at, Event::Dismantling, events_[index].site, 0, kVehicleBases, index});
                ++dismantled;
            }
        }
        for (qint64 i = 0; i < o_.documents / 25; ++i)
            events_.append({workingMoment(), Event::Weee, site()});
        // What the dismantlings will write is taken off first. With 300 of them, 10,000 documents
        // and 100,000 lines leave 9,700 documents and 98,800 lines to share out.
        const qint64 documents = o_.documents - dismantled;
        const qint64 lines = o_.lines - dismantled * kVehicleBases;
        const int first = int(events_.size());
        for (qint64 i = 0; i < documents; ++i)
            events_.append({workingMoment(), Event::Document, site(), r_.chance(0.85) ? 0 : 1});
        // An even share each, then pairs trade lines so that counts vary.
        const qint64 share = documents ? lines / documents : 0;
        // The remainder goes out one line each to the first documents. 98,800 lines over 9,700
        // documents give a share of 10 and a rest of 1,800, so 1,800 documents get 11 lines. Their
        // dates are random, so the longer ones do not bunch up in time.
        qint64 rest = documents ? lines % documents : 0;
        for (int i = first; i < events_.size(); ++i)
            events_[i].lines = int(share + (rest-- > 0 ? 1 : 0));
        for (int i = first; i + 1 < events_.size(); i += 2) {
            // Moving at most the smaller count less one leaves both documents with at least one
            // line and their sum unchanged. Two documents of 11 lines may end as 1 and 21. Where
            // one of the pair has a single line or none, nothing moves.
            const int room = std::min(events_[i].lines, events_[i + 1].lines) - 1;
            if (room <= 0) continue;
            const int d = r_.between(-room, room);
            events_[i].lines += d;
            events_[i + 1].lines -= d;
        }
        for (int s = 1; s <= o_.sites; ++s)
            for (QDate d(start_.year(), start_.month(), 1); d <= today_; d = d.addMonths(1)) {
                // The last day of the month, moved back over the weekend to a Friday. The check
                // below drops paydays outside the period, such as the one of a month still
                // running.
                QDate pay = d.addMonths(1).addDays(-1);
                while (pay.dayOfWeek() > 5) pay = pay.addDays(-1);
                if (pay >= start_ && pay <= today_)
                    events_.append({QDateTime(pay, QTime(16, 30)), Event::Salary, s});
            }
        // Dismantling refers to its vehicle by index: sort a permutation.
        QVector<int> order(events_.size());
        for (int i = 0; i < order.size(); ++i) order[i] = i;
        // Events at the same moment keep the order in which they were planned, so the result does
        // not depend on how the sort treats ties. events_ itself must stay unsorted, because ref
        // and the keys of vehicles_ are positions in it.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return events_[a].at < events_[b].at; });
        order_ = order;
    }

    // Cash orders follow the documents: the cash box is topped up before it
    // would go negative and emptied into the bank when it holds too much.
    void cashOrder(const QDateTime& at, int site, int type, double sum, const QString& note,
                   const QString& way, int anul, const Person& p, const Company* c) {
        // Only orders with this exact payment text move the cash box. Bank payments still get a
        // number and a row but leave balance_ alone, so callers must pass the same spelling.
        const bool cash = way == QStringLiteral("В БРОЙ");
        // Type 0 is money in and type 1 is money out. A cancelled payment needs no cover, since it
        // never leaves the box.
        if (cash && type == 1 && !anul && balance_[site] < sum) {
            // Rounded up to whole thousands with a reserve of 3,000. With 500 in the box and 1,200
            // to pay, (700 + 3,000) / 1,000 rounds up to 4, so 4,000 come in and 3,300 remain
            // after the payment. The nested call is of type 0 and cannot ask for a top-up itself.
            const double topUp = std::ceil((sum - balance_[site] + 3000) / 1000) * 1000;
            const Person& boss = persons_[0];
            cashOrder(at.addSecs(-60), site, 0, topUp, "Захранване на касата", way, 0, boss,
                      nullptr);
        }
        // Each site numbers its incoming and outgoing orders separately, from 1. The number is
        // taken after a possible top-up, and cancelled orders use one up too, so the series has no
        // gaps.
        const int num = ++kkNumbers_[{site, type}];
        insert(*kk_, {site,
                      type,
                      num,
                      at.date(),
                      QVariant(),
                      anul,
                      at.date() < today_.addDays(-7) ? 1 : 0,
                      "лв",
                      round2(sum),
                      way,
                      0,
                      c ? 1 : 0,
                      p.name,
                      p.egn,
                      p.address,
                      p.card,
                      p.cardDate,
                      p.rpu,
                      c ? QVariant(c->name) : QVariant(),
                      c ? QVariant(c->number) : QVariant(),
                      note});
        ++counts_.cashOrders;
        // Uses the same rounded sum that went into the row, so the running balance equals what the
        // stored cash orders add up to.
        if (cash && !anul) balance_[site] += type == 0 ? round2(sum) : -round2(sum);
        if (cash && type == 0 && balance_[site] > 30'000) {
            // Leaves between 5,000 and 5,100 in the box and deposits whole hundreds: from 31,250
            // the deposit is 26,200 and 5,050 stay. The nested call is of type 1 and smaller than
            // the balance, so it triggers neither branch again.
            const double deposit = std::floor((balance_[site] - 5'000) / 100) * 100;
            cashOrder(at.addSecs(600), site, 1, deposit, "Внасяне в банка", way, 0, persons_[0],
                      nullptr);
        }
    }

    struct Line {
        int article;
        double qty, prc, tot;
        int voided;
    };

    // Writes one purchase or sale with its lines and then the cash order that pays for it. The
    // header comes first, because the lines need its id. The total is added up from the rounded
    // line totals, so the cash order agrees with the stored rows.
    void document(const Event& e) {
        const bool sale = e.type == 1;
        const int num = ++docNumbers_[{e.site, e.type}];
        const Company* c = nullptr;
        // Sales go to a handful of regular buyers, the first twelve companies at most, while a
        // fifth of the purchases come from any company. The remaining purchases are from persons,
        // with a strong preference for the first ones.
        if (sale)
            c = &companies_[r_.skewed(std::min<int>(companies_.size(), 12), 1.5)];
        else if (r_.chance(0.2))
            c = &companies_[r_.skewed(companies_.size(), 2)];
        // For a company the identity data are those of its officer, so a company's documents show
        // the same person each time.
        const Person& p = c ? persons_[c->officer] : persons_[r_.skewed(persons_.size(), 3)];
        const int anul = r_.chance(0.01) ? 1 : 0;
        // Two separate marks: a cancelled document still gets a cash order, itself marked
        // cancelled, whereas a voided one gets none.
        const int voided = r_.chance(0.005) ? 1 : 0;
        const QString way = c && r_.chance(0.6) ? "ПО БАНКОВ ПЪТ" : "В БРОЙ";
        const QDate d = e.at.date();
        QVariant text;
        if (anul)
            text = "Анулиран - грешно въведено тегло";
        else if (r_.chance(0.03))
            text = "Доставено с лек автомобил";
        // The order of the values must follow the column list of the DOC statement in fill().
        // dismantling() fills the same statement with its own list, so a new column has to be
        // added in all three places.
        const qint64 id = insert(
            *doc_,
            {e.site,
             e.type,
             num,
             d,
             text,
             voided,
             anul ? QVariant(1) : QVariant(),
             d < today_.addDays(-7) ? 1 : 0,
             p.name,
             p.egn,
             p.card,
             p.cardDate,
             p.rpu,
             p.address,
             c ? 1 : 0,
             c ? QVariant(c->name) : QVariant(),
             c ? QVariant(c->number) : QVariant(),
             c && c->vat ? "1" : "0",
             c ? QVariant(persons_[c->officer].name) : QVariant(),
             c ? QVariant(c->address) : QVariant(),
             c ? 0 : (sale ? 20 : 10),
             way,
             c ? QVariant(qlonglong(sale ? num : r_.between(100, 99'999))) : QVariant(),
             c ? QVariant(e.at) : QVariant(),
             sale ? QVariant() : QVariant(QString::fromUtf8(c ? r_.pick(kOrigins) : kOrigins[0])),
             c ? QVariant("Отпадъци от черни и цветни метали") : QVariant(),
             c ? QVariant("10") : QVariant(),
             QVariant(),
             QVariant(),
             QVariant(),
             e.at,
             e.at});
        ++counts_.documents;

        double total = 0;
        // Prices climb evenly from 75 percent of the list price on the first day to almost 110
        // percent today.
        const double rise = 0.75 + 0.35 * age(d);
        for (int i = 0; i < e.lines; ++i) {
            int base = 0;
            // Weighted choice: w loses the weight of each base it passes until it fits. With w =
            // 40 it passes the three zero weights, then 6 and 30, and stops with 4 left at base 5.
            // As w is never below 1, a base of weight 0 cannot be chosen.
            for (int w = r_.between(1, baseWeightTotal_); w > kBases[base].weight; ++base)
                w -= kBases[base].weight;
            const QVector<int>& grades = byBase_[base];
            const Article& a = articles_[grades[r_.skewed(grades.size(), 4)]];
            const Base& b = kBases[a.base];
            double qty = r_.real(b.qtyLow, b.qtyHigh) * (sale ? r_.real(5, 20) : 1);
            // Whole kilograms from 20 up and tenths below that, so that small amounts of costly
            // metals keep their precision.
            qty = qty >= 20 ? std::round(qty) : std::round(qty * 10) / 10;
            // The month's price in leva, moved by the rise over the period and up to 7 percent
            // either way, with 18 percent on top for sales. It is rounded before the total is
            // worked out, so quantity times price on the stored row gives the stored total.
            double prc = leva(a, d) * rise * r_.real(0.93, 1.07) * (sale ? 1.18 : 1);
            prc = std::round(prc * 1000) / 1000;
            const Line l{0, qty, prc, round2(qty * prc), r_.chance(0.01) ? 1 : 0};
            insert(*item_, {id, a.id, a.text, l.qty, l.prc, 1.0, l.tot, l.voided,
                            e.at.addSecs(60 * (i + 1)), e.at.addSecs(60 * (i + 1))});
            ++counts_.lines;
            // A voided line is written and counted but not paid for. If this leaves nothing to
            // pay, no cash order is made.
            if (!l.voided) total += l.tot;
        }
        if (!voided && total > 0)
            cashOrder(e.at.addSecs(60 * (e.lines + 2)), e.site, sale ? 0 : 1, total,
                      sale ? "Продажба на отпадъци" : "Изкупуване на отпадъци", way, anul, p, c);
    }

    // Takes the index and not the event, because the index is both the key under which
    // dismantling() later finds the vehicle and the way to look ahead to the planned dismantling.
    void vehicle(int index) {
        const Event& e = events_[index];
        const Car& car = r_.pick(kCars);
        const Person& p = persons_[r_.skewed(persons_.size(), 2)];
        const int num = ++vehicleNumbers_[e.site];
        const int weight = r_.between(850, 1600);
        const double pay = std::round(r_.real(150, 600) / 10) * 10;
        // The dismantling, if planned, is the event right after in the plan.
        const Event* dis = index + 1 < events_.size() && events_[index + 1].ref == index
                               ? &events_[index + 1]
                               : nullptr;
        const QString plate = QStringLiteral("%1 %2 %3%4")
                                  .arg(QString::fromUtf8(r_.pick(kPlateRegions)))
                                  .arg(r_.between(1000, 9999))
                                  .arg(QString::fromUtf8(r_.pick(kPlateLetters)),
                                       QString::fromUtf8(r_.pick(kPlateLetters)));
        const QDate d = e.at.date();
        // If a dismantling is planned, its workers, number and date are already written here,
        // although that event is replayed later. Afterwards only the document link is filled in.
        const qint64 id = insert(*mps_, {e.site,
                                         2,
                                         num,
                                         d,
                                         0,
                                         0,
                                         d < today_.addDays(-7) ? 1 : 0,
                                         plate,
                                         QString::fromUtf8(car.vinPrefix) + r_.digits(9),
                                         QStringLiteral("%1 %2").arg(r_.digits(3), r_.digits(6)),
                                         car.make,
                                         car.model,
                                         QString::fromUtf8(r_.pick(kColors)),
                                         1,
                                         r_.digits(9),
                                         "лв",
                                         pay,
                                         "В БРОЙ",
                                         10,
                                         0,
                                         p.name,
                                         p.egn,
                                         p.address,
                                         p.card,
                                         p.cardDate,
                                         p.rpu,
                                         QVariant(),
                                         QVariant(),
                                         QVariant(),
                                         QVariant(),
                                         weight + r_.between(0, 120),
                                         weight,
                                         dis ? 1 : 0,
                                         dis ? QVariant("Красимир Йорданов") : QVariant(),
                                         dis ? QVariant("Веселин Атанасов") : QVariant(),
                                         r_.between(1985, 2010),
                                         QString::fromUtf8(car.country),
                                         "M1",
                                         dis ? QVariant(num) : QVariant(),
                                         dis ? QVariant(dis->at.date()) : QVariant()});
        ++counts_.vehicles;
        // Remembered under the event index, which is what a dismantling's ref holds. The row keeps
        // a pointer into persons_, so that vector must not grow or be changed once fill() has
        // started.
        vehicles_[index] = {id, weight, num, plate, &car, &p};
        cashOrder(e.at.addSecs(300), e.site, 1, pay, "Изкупуване на ИУМПС", "В БРОЙ", 0, p,
                  nullptr);
    }

    // The protocol from the template, the unnumbered purchase made from it and the link back.
    void dismantling(const Event& e) {
        const VehicleRow& v = vehicles_.at(e.ref);
        // The fixed weights have to be summed over the whole template before any percentage can be
        // applied, hence a separate pass. They come to 59 kg, well below the lightest vehicle of
        // 850 kg, so the rest stays positive.
        double weighed = 0;
        for (const TemplateLine& t : kTemplate)
            if (std::strcmp(t.normType, "%") != 0) weighed += t.norm;
        const double rest = v.weight - weighed;
        QVector<std::pair<int, double>> materials;
        int poz = 0;
        for (const TemplateLine& t : kTemplate) {
            const bool percent = std::strcmp(t.normType, "%") == 0;
            // For a vehicle of 1,000 kg the rest is 941 kg, and the line with 72 percent gets
            // 677.52, rounded to 677.5 kg.
            const double w = percent ? std::round(rest * t.norm / 100 * 10) / 10 : t.norm;
            insert(*mpsdet_, {v.id, ++poz, t.code, t.text,
                              t.base < 0 ? QVariant() : QVariant(articles_[t.base].id), t.group,
                              t.normType, t.norm, w, e.at});
            ++counts_.protocolLines;
            // Only lines tied to an article become document lines, while fluids, tyres and the
            // like stay in the protocol alone. The pair holds the base index and the weight.
            if (t.base >= 0 && w > 0) materials.append({t.base, w});
        }
        const Person& p = *v.owner;
        const QDate d = e.at.date();
        const qint64 id = insert(
            *doc_, {e.site,
                    0,
                    0,
                    d,
                    QVariant(),
                    0,
                    QVariant(),
                    1,
                    p.name,
                    p.egn,
                    p.card,
                    p.cardDate,
                    p.rpu,
                    p.address,
                    0,
                    QVariant(),
                    QVariant(),
                    "0",
                    QVariant(),
                    QVariant(),
                    10,
                    "В БРОЙ",
                    QVariant(),
                    QVariant(),
                    QVariant(),
                    QVariant(),
                    QVariant(),
                    QStringLiteral("ИУМПС %1 / %2 %3 %4 %5")
                        .arg(v.number)
                        .arg(d.toString("dd.MM.yyyy"), v.plate, QString::fromUtf8(v.car->make),
                             QString::fromUtf8(v.car->model)),
                    v.id,
                    "USD",
                    e.at,
                    e.at});
        ++counts_.documents;
        for (const auto& [base, w] : materials) {
            const Article& a = articles_[base];
            // Uses the plain list price with no rate, rise or variation. That works without leva()
            // because the four vehicle bases are priced in leva. No cash order follows, since the
            // vehicle was paid for when it was bought.
            insert(*item_, {id, a.id, a.text, w, a.price, 1.0, round2(w * a.price), 0, e.at, e.at});
            ++counts_.lines;
        }
        // An UPDATE sent through insert() so that it also counts towards the next commit. It can
        // run only now, as it needs the id of the document just written.
        insert(*mpsLink_, {id, v.id});
    }

    // Writes one appliance taken in. About 40 percent are handed over free, and those get no cash
    // order. The others cost whole leva from 2 to 60, paid in cash.
    void weee(const Event& e) {
        const Appliance& a = r_.pick(kAppliances);
        const Person& p = persons_[r_.skewed(persons_.size(), 3)];
        const bool free = r_.chance(0.4);
        const double pay = free ? 0 : std::round(r_.real(2, 60));
        const QDate d = e.at.date();
        insert(*eeo_, {e.site,
                       3,
                       ++weeeNumbers_[e.site],
                       d,
                       0,
                       0,
                       d < today_.addDays(-7) ? 1 : 0,
                       "лв",
                       pay,
                       "В БРОЙ",
                       10,
                       0,
                       p.name,
                       p.egn,
                       p.address,
                       p.card,
                       p.cardDate,
                       p.rpu,
                       a.make,
                       a.model,
                       QString::fromUtf8(r_.pick(kColors)),
                       QString::fromUtf8(a.components),
                       1,
                       std::round(r_.real(a.weightLow, a.weightHigh) * 10) / 10,
                       r_.chance(0.5) ? 1 : 0,
                       QStringLiteral("SN%1").arg(r_.digits(10)),
                       QString::fromUtf8(a.annex1),
                       QString::fromUtf8(a.annex2),
                       free ? "БЕЗВЪЗМЕЗДНО" : "ПРОДАЖБА"});
        ++counts_.weee;
        if (pay > 0)
            cashOrder(e.at.addSecs(300), e.site, 1, pay, "Изкупуване на ИУЕЕО", "В БРОЙ", 0, p,
                      nullptr);
    }

    // Prepares each statement once and replays the planned events in time order. Documents must be
    // written in this order, because numbers are handed out and the cash box is kept as the rows
    // go in.
    void fill() {
        fb::Statement doc(
            dm_.tr(),
            "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE, DOCTEXT, DOCVOID, ANUL, FPRINTED, "
            "CNAME, CEGN, CIDCARDNUM, CIDCARDDATE, CIDCARDRPU, CADR, CISFIRMA, CFIRMA, CINZDDS, "
            "CREGDDS, CFMOL, CFADR, TAXRATE, PAYWAY, NINV, DINV, PROIZHOD, DOG1, DOG2, NOTE, "
            "MPSID, PAYCURR, CREATED, EDITED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID");
        fb::Statement item(dm_.tr(),
                           "INSERT INTO ITEM (DOCID, PLID, ALT, QTY, PRC, RAT, TOT, VOID, CREATED, "
                           "EDITED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        fb::Statement mps(
            dm_.tr(),
            "INSERT INTO MPS (SKLID, DOCTYPE, DOCNUM, DOCDATE, DOCVOID, ANUL, FPRINTED, REGNO, "
            "CHASIS, ENGINE, MARKA, MODEL, COLOR, BRAK, TALON, PAYCUR, PAYSUM, PAYWAY, TAXRATE, "
            "CISFIRMA, CNAME, CEGN, CADR, CIDCARDNUM, CIDCARDDATE, CIDCARDRPU, CFIRMA, CFINZDDS, "
            "CFMOL, CFADR, TEGLO, TEGLOREAL, FRAZKOM, RABOTNIK1, RABOTNIK2, GODPR, NACIONALNOST, "
            "KATEGORIA, RAZKOMNUM, RAZKOMDATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "RETURNING ID");
        fb::Statement mpsdet(dm_.tr(),
                             "INSERT INTO MPSDET (MPSID, POZ, CODE1, TEXT1, MEASURE1, PLID, PLTXT, "
                             "NORMATYP, NORMAVAL, TEGLO, VOID, EDITED) VALUES (?, ?, ?, ?, 'кг', "
                             "?, ?, ?, ?, ?, 0, ?)");
        fb::Statement mpsLink(dm_.tr(), "UPDATE MPS SET DOCID = ? WHERE ID = ?");
        fb::Statement eeo(
            dm_.tr(),
            "INSERT INTO EEO (SKLID, DOCTYPE, DOCNUM, DOCDATE, DOCVOID, ANUL, FPRINTED, PAYCUR, "
            "PAYSUM, PAYWAY, TAXRATE, CISFIRMA, CNAME, CEGN, CADR, CIDCARDNUM, CIDCARDDATE, "
            "CIDCARDRPU, MARKA, MODEL, COLOR, COMPONENTS, BRAK, TEGLO, FRAZKOM, SERNO, PRIL1, "
            "PRIL2, VIDSDELKA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        fb::Statement kk(dm_.tr(),
                         "INSERT INTO KK (SKLID, DOCTYPE, DOCNUM, DOCDATE, DOCTEXT, ANUL, "
                         "FPRINTED, PAYCUR, PAYSUM, PAYWAY, TAXRATE, CISFIRMA, CNAME, CEGN, CADR, "
                         "CIDCARDNUM, CIDCARDDATE, CIDCARDRPU, CFIRMA, CFINZDDS, NOTE) VALUES (?, "
                         "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The members point at local statements, so document(), vehicle(), cashOrder() and the
        // other writers may be called only while fill() is running.
        doc_ = &doc;
        item_ = &item;
        mps_ = &mps;
        mpsdet_ = &mpsdet;
        mpsLink_ = &mpsLink;
        eeo_ = &eeo;
        kk_ = &kk;

        QElapsedTimer clock;
        clock.start();
        int tenth = 0;
        for (int n = 0; n < order_.size(); ++n) {
            const int i = order_[n];
            const Event& e = events_[i];
            switch (e.kind) {
                case Event::Document:
                    document(e);
                    break;
                case Event::Vehicle:
                    vehicle(i);
                    break;
                case Event::Dismantling:
                    dismantling(e);
                    break;
                case Event::Weee:
                    weee(e);
                    break;
                case Event::Salary:
                    cashOrder(e.at, e.site, 1, std::round(r_.real(2'000, 6'000)), "Заплати",
                              "В БРОЙ", 0, persons_[0], nullptr);
                    break;
            }
            // Reports when another tenth of the events is done, so at most ten times. With fewer
            // than ten events some steps are skipped: five events report 20, 40, 60, 80 and 100
            // percent. An empty progress function turns it off.
            if (progress_ && (n + 1) * 10 / order_.size() > tenth) {
                tenth = int((n + 1) * 10 / order_.size());
                progress_(QStringLiteral("%1% (%2 s)")
                              .arg(tenth * 10)
                              .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
            }
        }
        // Picks up the rows written since the last full batch of 10,000.
        dm_.commitRetaining();
    }

    // What a dismantling needs to know about its vehicle. car points into the constant table and
    // owner into persons_, and neither is owned here.
    struct VehicleRow {
        qint64 id = 0;
        int weight = 0;
        int number = 0;
        QString plate;
        const Car* car = nullptr;
        const Person* owner = nullptr;
    };

    Tdm& dm_;
    GeneratorOptions o_;
    Rng r_;
    std::function<void(const QString&)> progress_;
    QDate today_, start_;
    int days_ = 0;
    int pending_ = 0;
    GeneratorCounts counts_;

    std::map<int, std::pair<double, double>> rateByMonth_;
    QVector<Article> articles_;
    std::map<int, QVector<int>> byBase_;
    int baseWeightTotal_ = 0;
    QVector<Person> persons_;
    QVector<Company> companies_;
    QVector<Event> events_;
    QVector<int> order_;
    std::map<int, VehicleRow> vehicles_;

    // Last number used, keyed by site and type, with a missing key starting at 0 so that the first
    // number is 1. Documents and cash orders have separate series.
    std::map<std::pair<int, int>, qint64> docNumbers_, kkNumbers_;
    std::map<int, qint64> vehicleNumbers_, weeeNumbers_;
    // Leva in each site's cash box, starting from 0, so the first cash purchase of a site brings a
    // top-up before it.
    std::map<int, double> balance_;

    fb::Statement *doc_ = nullptr, *item_ = nullptr, *mps_ = nullptr, *mpsdet_ = nullptr,
                  *mpsLink_ = nullptr, *eeo_ = nullptr, *kk_ = nullptr;
};

// Runs the project's own script to make the empty database. Error output is merged into the normal
// output so that the exception carries all the script printed. There is no time limit, so a script
// that hangs blocks the generator.
void createEmpty(const QString& path) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ZELVANT_SOURCE_DIR "/db/create-db"), {path});
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("db/create-db failed:\n" + p.readAll().toStdString());
}

// Index statistics as a restored database has them, so the optimizer sees the real sizes.
void updateStatistics(Tdm& dm) {
    // System tables pad names with blanks, so they are trimmed before being put into the statement
    // text, where an index name cannot be a parameter. Indexes of the system itself are left out.
    const QStringList indexes = dm.GetQueryResultSL(
        "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
        true);
    for (const QString& name : indexes) {
        fb::Statement st(dm.tr(), "SET STATISTICS INDEX " + name);
        st.execute();
    }
    dm.commitRetaining();
}

}  // namespace

// Creates the file, fills it and returns the number of rows written by kind. Throws if the
// database cannot be created or opened. A caller's own createEmpty must leave a database with the
// tables the generator writes to, and OPENING_REBUILD is then not run, so nothing here requires
// that procedure. Statistics come after all the rows, since they are computed from the data
// present at that moment.
GeneratorCounts generateDatabase(const QString& path, const GeneratorOptions& options,
                                 const std::function<void(const QString&)>& progress) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (options.createEmpty)
        options.createEmpty(absolute);
    else
        createEmpty(absolute);
    Tdm dm;
    if (!dm.tryOpenDatabase(absolute)) throw std::runtime_error("cannot open the new database");
    Generator g(dm, options, progress);
    const GeneratorCounts counts = g.run();
    if (!options.createEmpty) {
        // As after a load with no seat working: the kept openings built in one go.
        if (progress) progress(QStringLiteral("openings"));
        fb::Statement(dm.tr(), "EXECUTE PROCEDURE OPENING_REBUILD").execute();
        dm.commitRetaining();
    }
    updateStatistics(dm);
    dm.tr().commit();
    return counts;
}

// Returns the path in the environment variable as it stands, without looking whether the file
// exists. Otherwise it generates a database of 10,000 documents and 100,000 lines in folder on
// each call, so call it once and keep the path. Messages go to stderr, away from a benchmark's
// results.
QString benchDatabasePath(const QString& folder) {
    QString path = qEnvironmentVariable("ZELVANT_BENCH_DB");
    if (!path.isEmpty()) return path;
    path = folder + "/bench.fdb";
    GeneratorOptions o;
    o.documents = 10'000;
    o.lines = 100'000;
    std::fprintf(stderr, "ZELVANT_BENCH_DB is not set: generating %s\n", qPrintable(path));
    QElapsedTimer clock;
    clock.start();
    generateDatabase(path, o);
    std::fprintf(stderr, "generated in %.1f s\n", clock.elapsed() / 1000.0);
    return path;
}

// Builds a SELECT that produces rows without reading any table data. R runs from 1: the digits 0,
// 0, 1 and 2 give 13. Four digits reach 10,000, so a larger count still yields 10,000 rows. The
// arguments are replaced one after the other, so fields must not contain a Qt place marker such as
// %1.
QString generatedRows(const QString& fields, int count) {
    // Firebird recurses 1024 levels at most: four digits of ten.
    return QStringLiteral(
               "WITH RECURSIVE D AS (SELECT 0 AS I FROM RDB$DATABASE UNION ALL "
               "SELECT I + 1 FROM D WHERE I < 9), "
               "N AS (SELECT A.I * 1000 + B.I * 100 + C.I * 10 + E.I + 1 AS R "
               "FROM D A, D B, D C, D E) "
               "SELECT %1 FROM N WHERE R <= %2 ORDER BY R")
        .arg(fields)
        .arg(count);
}

// Column expressions over R for generatedRows(), so the same R gives the same row each time. R =
// 35 is divisible by 7 and by 5: it is a company, has invoice number 105 and a total of 432.95.
// Adding 10000 or 70000 before joining keeps the identity numbers at a constant width for the
// range of R.
QString documentListFields() {
    return QStringLiteral(
        "R AS ID, R + 100 AS DOCNUM, DATEADD(MOD(R, 365) DAY TO DATE '2026-01-01') AS DOCDATE, "
        "IIF(MOD(R, 7) = 0, 'Скрап ' || R || ' ЕООД', 'Продавач ' || R) AS CFIRMA, "
        "'Иван Петров ' || R AS CNAME, IIF(MOD(R, 7) = 0, 1, 0) AS CISFIRMA, "
        "'75010' || (10000 + R) AS CEGN, '1310' || (70000 + R) AS CINZDDS, "
        "IIF(MOD(R, 5) = 0, R * 3, NULL) AS NINV, "
        "IIF(MOD(R, 5) = 0, DATEADD(MOD(R, 365) DAY TO DATE '2026-01-01'), NULL) AS DINV, "
        "IIF(MOD(R, 11) = 0, 'с товарителница и кантарна бележка ' || R, '') AS DOCTEXT, "
        "R * 12.37 AS TOTAL, IIF(MOD(R, 97) = 0, 1, 0) AS ANUL, 'лв.' AS VAL");
}

// Returns null after printing the reason under the program's name, so the caller has to check the
// result before using it. The caller owns the returned object.
std::unique_ptr<Tdm> openBenchDatabase(const QString& path, const char* program) {
    auto dm = std::make_unique<Tdm>();
    if (dm->tryOpenDatabase(path)) return dm;
    std::fprintf(stderr, "%s: cannot open %s\n", program, qPrintable(path));
    return nullptr;
}
