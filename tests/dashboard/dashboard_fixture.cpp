#include "dashboard_fixture.h"

#include "core/currency.h"

DashboardTest::DashboardTest() {
    own.open(Tdm::connectParams(db.path()));
}

QString DashboardTest::egn(int i) {
    return QStringLiteral("800101%1").arg(i, 4, 10, QChar('0'));
}

void DashboardTest::addYardDocuments() {
    auto group = [&](const QString& text) {
        return dm->InsertReturningId(
            "INSERT INTO PL (PID, NN, LVL, TEXT) VALUES (0, 0, 1, ?) "
            "RETURNING ID",
            {text});
    };
    const qint64 colour = group("ЦВЕТНИ МЕТАЛИ"), ferrous = group("ЧЕРНИ МЕТАЛИ"),
                 vehicles = group("ОТ ИУМПС");
    // The fixture's articles go under their groups; the batteries stay at the top.
    const std::tuple<const char*, qint64, double> moved[] = {
        {"Мед", colour, 14.20}, {"Месинг", colour, 8.40}, {"Желязо", ferrous, 0.48}};
    for (const auto& [text, parent, price] : moved)
        dm->run("UPDATE PL SET PID = ?, LVL = 3, P1 = ? WHERE ID = ?",
                {parent, price, articles.value(text)});
    auto under = [&](const QString& text, qint64 parent, const QString& mr, double price) {
        articles[text] = dm->InsertReturningId(
            "INSERT INTO PL (PID, NN, LVL, TEXT, MR, P1) VALUES (?, 0, 3, ?, ?, ?) RETURNING ID",
            {parent, text, mr, price});
    };
    under("Стомана", ferrous, " т ", 300);
    under("Каросерия", vehicles, "КГ", 0.2);

    doc(1, 0, 1, QDate(2025, 11, 10), "Иван Петров", {{"Желязо", 1000, 0.4}});
    doc(2, 0, 2, QDate(2025, 11, 12), "Георги Иванов", {{"Месинг", 2, 7.25}}, {{"CEGN", egn(100)}});
    doc(1, 0, 3, QDate(2025, 12, 30), "Иван Петров", {{"Мед", 10, 19.5583}});
    doc(1, 0, 4, QDate(2025, 12, 31), "Мария Колева", {{"Мед", 1, 0.01}, {"Мед", 1, 0.01}},
        {{"CEGN", egn(101)}});
    doc(1, 0, 5, QDate(2025, 12, 15), "Анулиран", {{"Мед", 5, 10}},
        {{"ANUL", 1}, {"CEGN", egn(102)}});
    const qint64 january = doc(1, 0, 6, QDate(2026, 1, 5), "Иван Петров",
                               {{"Желязо", 1500, 0.25},
                                {"Стомана", 2, 150},
                                {"Акумулатори", 3, 5},
                                {"Каросерия", 100, 0.2},
                                {"Мед", 100, 10}});
    dm->run("UPDATE ITEM SET VOID = 1 WHERE DOCID = ? AND PLID = ?",
            {january, articles.value("Мед")});
    doc(1, 1, 1, QDate(2026, 1, 10), "", {{"Мед", 5, 12}},
        {{"CISFIRMA", 1}, {"CFIRMA", "Метал Трейд АД"}, {"CINZDDS", "121212121"}});
}

DashboardQuery DashboardTest::query(int site, const QDate& from, const QDate& to) {
    return {site, from, to, to, currency::account(*dm)};
}

DashboardData DashboardTest::read(int site, const QDate& from, const QDate& to) {
    dm->commitRetaining();
    return loadDashboard(ownTr, query(site, from, to));
}
