// zelvant_generate PATH [--documents N] [--lines N] [--articles N] [--sites N] [--years N]
//                       [--days N] [--seed N]
//
// Without --documents and --lines the size follows the years (10 000 documents
// and 100 000 lines a year). --days spans the data over the last N days
// instead of the years.
//
// Creates a Zelvant database at PATH and fills it with generated data of
// realistic shape, for benchmarks and for trying the program on a large yard.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <exception>

#include "core/firebird/db_error.h"
#include "generator.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: zelvant_generate PATH [--documents N] [--lines N] [--articles N] "
                 "[--sites N] [--years N] [--days N] [--seed N]\n"
                 "defaults: 3 sites, 10 years, 5000 articles, 10000 documents and 100000 lines a "
                 "year\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    GeneratorOptions o;
    QString path;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith("--")) {
            if (!path.isEmpty()) return usage();
            path = a;
            continue;
        }
        bool ok = false;
        const qint64 n = i + 1 < args.size() ? args[++i].toLongLong(&ok) : 0;
        if (!ok || n < 0) return usage();
        if (a == "--documents")
            o.documents = n;
        else if (a == "--lines")
            o.lines = n;
        else if (a == "--articles")
            o.articles = int(n);
        else if (a == "--sites" && n >= 1)
            o.sites = int(n);
        else if (a == "--years" && n >= 1)
            o.years = int(n);
        else if (a == "--days" && n >= 1)
            o.days = int(n);
        else if (a == "--seed")
            o.seed = quint64(n);
        else
            return usage();
    }
    if (path.isEmpty()) return usage();

    QElapsedTimer clock;
    clock.start();
    try {
        const GeneratorCounts c = generateDatabase(path, o, [&](const QString& step) {
            std::fprintf(stderr, "  %s\n", qPrintable(step));
        });
        std::printf(
            "%s: %lld documents, %lld lines, %lld articles in %lld groups, %lld vehicle "
            "certificates with %lld protocol lines, %lld WEEE receptions, %lld cash orders\n",
            qPrintable(path), c.documents, c.lines, c.articles, c.groups, c.vehicles,
            c.protocolLines, c.weee, c.cashOrders);
    } catch (const fb::DbError& e) {
        std::fprintf(stderr, "zelvant_generate: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvant_generate: %s\n", e.what());
        return 1;
    }
    std::printf("time taken: %.1f s\n", clock.elapsed() / 1000.0);
    return 0;
}
