#include "exchange/site_import.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QVarLengthArray>
#include <charconv>
#include <string_view>

#include "core/data_module.h"
#include "core/firebird/db_error.h"
#include "core/firebird/statement.h"
#include "core/prompter.h"
#include "core/sql_literals.h"
#include "core/unit_of_work.h"

using namespace exchange;

namespace {

const QString kUnchanged = QStringLiteral("\nДанните в базата не са променени.");
const QString kDone = QStringLiteral("Обработката приключи");
const QString kWaitCaption = QStringLiteral("Моля изчакайте...");
constexpr int kDocValues = int(kDocColumns.size());
constexpr int kItemValues = int(kItemColumns.size());
constexpr qint64 kProgressMs = 100;
constexpr int kDocNum = 2, kDocDate = 3, kDocMpsId = 58, kDocEeoId = 59;
static_assert(std::string_view(kDocColumns[kDocNum]) == "DOCNUM");
static_assert(std::string_view(kDocColumns[kDocDate]) == "DOCDATE");
static_assert(std::string_view(kDocColumns[kDocMpsId]) == "MPSID");
static_assert(std::string_view(kDocColumns[kDocEeoId]) == "EEOID");
constexpr int kLinkedShown = 20;

// Lines are counted from 1 here, as an editor shows them.
QString lineError(int index, const QString& what) {
    return QStringLiteral("Грешка на ред %1 от файла: %2.").arg(index + 1).arg(what) + kUnchanged;
}

QString columnName(bool isDoc, int i) {
    return isDoc
               ? QStringLiteral("DOC.") + QLatin1String(kDocColumns[i])
               : QLatin1String(kItemColumns[i].table) + '.' + QLatin1String(kItemColumns[i].column);
}

SiteImport::Outcome refused(const QString& message) {
    return {SiteImport::Status::Refused, message};
}

std::optional<qint64> wholeNumber(QByteArrayView s) {
    qint64 v = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || ptr != end || s.isEmpty()) return std::nullopt;
    return v;
}

QString quotedText(QByteArrayView s) {
    return "„" + shownText(s) + "“";
}

// The wait window for a scope, through the import's own prompter.
struct Wait {
    Wait(Prompter& p, const QString& text) : prompter(p) { prompter.showWait(text, kWaitCaption); }
    ~Wait() { prompter.hideWait(); }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    Prompter& prompter;
};

QString docInsertSql() {
    QStringList columns{"SKLID"}, marks{"?"};
    for (int i = 2; i < kDocValues; ++i) {
        columns << QLatin1String(kDocColumns[i]);
        marks << "?";
    }
    return "INSERT INTO DOC (" + columns.join(", ") + ") VALUES (" + marks.join(", ") +
           ") RETURNING ID";
}

// The line's own values, in the insert's order after DOCID and PLID.
constexpr int kItemInserted[] = {ItemVoid, ItemAlt,     ItemQty,     ItemPrc,    ItemRat,
                                 ItemTot,  ItemCreator, ItemCreated, ItemEditor, ItemEdited};

}  // namespace

// One record as it stands in the file: its keyword's line and its value lines.
struct SiteImport::Record {
    bool isDoc = false;
    int line = 0;
    QVarLengthArray<QByteArrayView, kDocValues> values;
};

// The statements of one import, prepared once, and what it has learnt so far.
class SiteImport::Writer {
public:
    Writer(Tdm& dm, const QString& siteName)
        : dm_(dm),
          docInsert_(dm.tr(), docInsertSql()),
          itemInsert_(dm.tr(),
                      "INSERT INTO ITEM (DOCID, PLID, VOID, ALT, QTY, PRC, RAT, TOT, CREATOR, "
                      "CREATED, EDITOR, EDITED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          groupName_("НОВИ " + siteName) {
        fb::Statement q(dm.tr(), "SELECT ID, TEXT FROM PL WHERE VOID = 0 ORDER BY ID");
        q.open();
        while (q.fetch())
            if (!articles_.contains(q.value(1).toString()))
                articles_.insert(q.value(1).toString(), q.value(0).toLongLong());
    }

    void replacePeriod(qint64 siteId, const QDate& from, const QDate& to) {
        const QDateTime now = QDateTime::currentDateTime();
        // The note is the literal's text, as the statement written to the log shows it.
        const QString note = SqlDateTime(now).mid(1, 19);
        dm_.WriteLog(QStringLiteral("update doc set docvoid=1, note=%1 where docdate between %2 "
                                    "and %3 and sklid=%4")
                         .arg(SqlDateTime(now), SqlDate(from), SqlDate(to))
                         .arg(siteId));
        fb::Statement q(dm_.tr(),
                        "UPDATE DOC SET DOCVOID = 1, NOTE = ? WHERE DOCDATE BETWEEN ? AND ? "
                        "AND SKLID = ?");
        q.bindAll({note, from, to, siteId});
        q.execute();
    }

    void document(qint64 siteId, const QVariant* values) {
        docInsert_.bind(0, siteId);
        for (int i = 2; i < kDocValues; ++i) docInsert_.bind(i - 1, values[i]);
        docInsert_.execute();
        if (!values[0].isNull()) docIds_.insert(values[0].toLongLong(), docInsert_.value(0));
        if (!values[kDocMpsId].isNull() || !values[kDocEeoId].isNull())
            linked << QStringLiteral("№ %1 от %2")
                          .arg(values[kDocNum].toString(),
                               values[kDocDate].toDate().toString("dd.MM.yyyy"));
        ++documents;
    }

    // The documents that name a certificate or a WEEE reception: the link came
    // from the file as it was and may name another row here, or none.
    QString linkedNote() const {
        if (linked.isEmpty()) return {};
        QStringList shown = linked.mid(0, kLinkedShown);
        if (linked.size() > kLinkedShown)
            shown << QStringLiteral("и още %1").arg(linked.size() - kLinkedShown);
        return QStringLiteral(
                   "\nДокументи с връзка към удостоверение за ИУМПС или документ "
                   "за ИУЕЕО от файла (връзките не са променени; проверете ги): ") +
               shown.join(", ");
    }

    void line(const QVariant* values) {
        const auto doc = values[ItemDocId].isNull()
                             ? docIds_.constEnd()
                             : docIds_.constFind(values[ItemDocId].toLongLong());
        if (doc == docIds_.constEnd()) {
            dm_.WriteLog("not found doc " + values[ItemDocNum].toString() + ' ' +
                         values[ItemDocDate].toDate().toString("dd.MM.yyyy"));
            ++linesWithoutDocument;
            return;
        }
        itemInsert_.bind(0, *doc);
        itemInsert_.bind(1, article(values));
        for (int i = 0; i < int(std::size(kItemInserted)); ++i)
            itemInsert_.bind(i + 2, values[kItemInserted[i]]);
        itemInsert_.execute();
        ++lines;
    }

    qint64 documents = 0, lines = 0, linesWithoutDocument = 0, articlesCreated = 0;
    QStringList linked;

private:
    // An article the database lacks is made once, under the group of new articles.
    qint64 article(const QVariant* values) {
        const QString name = values[ItemPlText].toString();
        const auto known = articles_.constFind(name);
        if (known != articles_.constEnd()) return *known;
        qint64 id = 0;
        try {
            fb::Statement q(dm_.tr(),
                            "INSERT INTO PL (PID, NN, LVL, TEXT, CODE1, TEXT1, MR, P1) "
                            "VALUES (?, 0, 3, ?, ?, ?, ?, ?) RETURNING ID");
            q.bindAll({newArticlesGroup(), values[ItemPlText], values[ItemPlCode1],
                       values[ItemPlText1], values[ItemPlMr], values[ItemPrc]});
            q.execute();
            id = q.value(0).toLongLong();
        } catch (const fb::DbError&) {
            dm_.WriteLog("ERROR ! creating PL item " + name);
            throw;
        }
        dm_.WriteLog("creating PL item " + name);
        articles_.insert(name, id);
        ++articlesCreated;
        return id;
    }

    qint64 newArticlesGroup() {
        if (group_ != 0) return group_;
        fb::Statement find(dm_.tr(),
                           "SELECT FIRST 1 ID FROM PL WHERE TEXT = ? AND NN = 0 AND VOID = 0 "
                           "AND LVL = 1 ORDER BY ID");
        find.bindAll({groupName_});
        find.open();
        if (find.fetch()) return group_ = find.value(0).toLongLong();
        fb::Statement make(dm_.tr(),
                           "INSERT INTO PL (PID, NN, LVL, TEXT) VALUES (0, 0, 1, ?) RETURNING ID");
        make.bindAll({groupName_});
        make.execute();
        return group_ = make.value(0).toLongLong();
    }

    Tdm& dm_;
    fb::Statement docInsert_, itemInsert_;
    QString groupName_;
    qint64 group_ = 0;
    QHash<QString, qint64> articles_;  // the first of each name
    QHash<qint64, QVariant> docIds_;   // the file's ID -> ours
};

SiteImport::SiteImport(Tdm& dm, Prompter& prompter, ExchangeProgress progress)
    : dm_(dm), prompter_(prompter), progress_(std::move(progress)) {}

std::optional<SiteImport::Outcome> SiteImport::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return refused(
            QStringLiteral("Не мога да прочета файла %1: %2").arg(path, f.errorString()));
    if (auto refusal = readHeader(f.readAll())) return refusal;
    return findSite();
}

std::optional<SiteImport::Outcome> SiteImport::readHeader(QByteArray data) {
    data_ = std::move(data);
    // Blank lines after the last record carry nothing.
    while (data_.endsWith('\n') || data_.endsWith('\r')) data_.chop(1);

    LineCursor cursor(data_);
    QByteArrayView header[kHeaderLines];
    for (int i = 0; i < kHeaderLines && !cursor.atEnd(); ++i) header[i] = cursor.next();
    if (header[0] != QByteArrayView(kVersion)) return refused("Несъвместима версия на данните");
    for (int i = 1; i < kHeaderLines; ++i)
        if (cursor.lineIndex() <= i) return refused(lineError(i, "заглавието на файла е непълно"));

    for (int i : {1, 2}) {
        const auto days = wholeNumber(header[i]);
        const QDate day = days ? dateOfDayNumber(*days) : QDate();
        if (!day.isValid() || day.year() < 1 || day.year() > 9999)
            return refused(lineError(
                i, "очаква се ден като брой дни от 30.12.1899, а не " + quotedText(header[i])));
        (i == 1 ? from_ : to_) = day;
    }
    for (int i : {4, 5}) {
        const auto count = wholeNumber(header[i]);
        if (!count || *count < 0)
            return refused(lineError(i, "очаква се брой записи, а не " + quotedText(header[i])));
        (i == 4 ? docCount_ : lineCount_) = *count;
    }
    if (!holdsWin1251(header[3]))
        return refused(lineError(3, "байт 0x98 не е знак от Windows-1251"));
    siteName_ = textOf(header[3]);
    siteShown_ = shownText(header[3]);
    return std::nullopt;
}

std::optional<SiteImport::Outcome> SiteImport::findSite() {
    const std::optional<ListEntries> sites = dm_.get_skl_list();
    if (!sites) return refused("Не мога да прочета списъка на складовете." + kUnchanged);
    for (const ListEntry& site : *sites) {
        if (site.text.compare(siteName_, Qt::CaseInsensitive) == 0) {
            siteId_ = site.id;
            return std::nullopt;
        }
    }
    return refused("Грешка: Не намирам склад " + siteShown_);
}

QString SiteImport::walk(const std::function<QString(const Record&)>& visit) const {
    LineCursor cursor(data_);
    for (int i = 0; i < kHeaderLines; ++i) cursor.next();
    Record r;
    while (!cursor.atEnd()) {
        r.line = cursor.lineIndex();
        const QByteArrayView keyword = cursor.next();
        if (keyword == QByteArrayView("doc"))
            r.isDoc = true;
        else if (keyword == QByteArrayView("item"))
            r.isDoc = false;
        else
            return "Грешка: невалиден код " + shownText(keyword) + " на позиция " +
                   QString::number(r.line) + kUnchanged;
        const int count = r.isDoc ? kDocValues : kItemValues;
        r.values.clear();
        while (r.values.size() < count) {
            if (cursor.atEnd())
                return lineError(r.line,
                                 QStringLiteral("записът „%1“ е непълен: файлът свършва след %2 "
                                                "от %3-те му стойности")
                                     .arg(textOf(keyword))
                                     .arg(r.values.size())
                                     .arg(count));
            r.values.append(cursor.next());
        }
        const QString error = visit(r);
        if (!error.isEmpty()) return error;
    }
    return {};
}

bool SiteImport::inPeriod(const QDate& day) const {
    return day.isValid() && day >= from_ && day <= to_;
}

QString SiteImport::outsidePeriod(QByteArrayView date) const {
    return QStringLiteral("документът е с дата %1 извън периода на файла, от %2 до %3")
        .arg(shownText(date), from_.toString("dd.MM.yyyy"), to_.toString("dd.MM.yyyy"));
}

QString SiteImport::checkRecords(const ColumnTypes& types) {
    for (int i = 0; i < kDocValues; ++i) docTypes_[i] = types.value(columnName(true, i));
    for (int i = 0; i < kItemValues; ++i) itemTypes_[i] = types.value(columnName(false, i));
    return check();
}

QString SiteImport::check() {
    qint64 docs = 0, items = 0;
    const QString error = walk([&](const Record& r) -> QString {
        ++(r.isDoc ? docs : items);
        for (int i = 0; i < r.values.size(); ++i) {
            const QByteArrayView v = r.values[i];
            const int line = r.line + 1 + i;
            auto where = [&] { return QStringLiteral(" (%1)").arg(columnName(r.isDoc, i)); };
            if (v == QByteArrayView("doc") || v == QByteArrayView("item"))
                return lineError(line, QStringLiteral("записът от ред %1 е непълен: на мястото "
                                                      "на %2 стои ключова дума")
                                           .arg(r.line + 1)
                                           .arg(columnName(r.isDoc, i)));
            if (!holdsWin1251(v))
                return lineError(line, "байт 0x98 не е знак от Windows-1251" + where());
            const Decoded d = decodeLiteral(v, r.isDoc ? docTypes_[i] : itemTypes_[i]);
            if (!d.error.isEmpty()) return lineError(line, d.error + where());
            // Only the period's documents are replaced by the next import of the file.
            if (r.isDoc && i == kDocDate && !inPeriod(d.value.toDate()))
                return lineError(line, outsidePeriod(v) + where());
        }
        return {};
    });
    if (!error.isEmpty()) return error;
    if (docs != docCount_)
        return lineError(4, QStringLiteral("заглавието обявява %1 документа, а във файла има %2")
                                .arg(docCount_)
                                .arg(docs));
    if (items != lineCount_)
        return lineError(5, QStringLiteral("заглавието обявява %1 реда на документи, а във "
                                           "файла има %2")
                                .arg(lineCount_)
                                .arg(items));
    return {};
}

SiteImport::Outcome SiteImport::merge() {
    {
        Wait wait(prompter_, "Проверка на файла ...");
        ColumnTypes types;
        try {
            types = loadColumnTypes(dm_, {"DOC", "ITEM", "PL"});
        } catch (const fb::DbError& e) {
            return refused(e.message() + kUnchanged);
        }
        const QString error = checkRecords(types);
        if (!error.isEmpty()) {
            dm_.WriteLog("import refused: " + QString(error).replace('\n', ' '));
            return refused(error);
        }
    }
    const QString question = "Да обединя ли данните от обект " + siteName_ + " за периода от " +
                             from_.toString("dd.MM.yyyy") + " до " + to_.toString("dd.MM.yyyy");
    if (!prompter_.confirm(question)) return {Status::Declined, kDone};
    return apply();
}

SiteImport::Outcome SiteImport::apply() {
    Wait wait(prompter_, "Моля изчакайте ...");
    int line = -1;
    Outcome done{Status::Done, kDone};
    try {
        UnitOfWork unit(dm_);
        Writer writer(dm_, siteName_);
        writer.replacePeriod(siteId_, from_, to_);
        QElapsedTimer clock;
        clock.start();
        qint64 walked = 0;
        const qint64 total = docCount_ + lineCount_;
        QVarLengthArray<QVariant, kDocValues> values;
        const QString error = walk([&](const Record& r) -> QString {
            line = r.line;
            values.resize(r.values.size());
            for (int i = 0; i < r.values.size(); ++i) {
                Decoded d = decodeLiteral(r.values[i], r.isDoc ? docTypes_[i] : itemTypes_[i]);
                if (!d.error.isEmpty()) return lineError(r.line + 1 + i, d.error);
                values[i] = std::move(d.value);
            }
            if (r.isDoc)
                writer.document(siteId_, values.constData());
            else
                writer.line(values.constData());
            if (progress_ && (++walked == total || clock.elapsed() >= kProgressMs)) {
                clock.restart();
                progress_(
                    QStringLiteral("%1 %2").arg(r.isDoc ? "doc" : "item", values[0].toString()),
                    walked, total);
            }
            return {};
        });
        if (!error.isEmpty()) return refused(error);  // the unit rolls back
        line = -1;
        unit.commit();
        done.documents = writer.documents;
        done.lines = writer.lines;
        done.linesWithoutDocument = writer.linesWithoutDocument;
        done.articlesCreated = writer.articlesCreated;
        done.message += writer.linkedNote();
    } catch (const fb::DbError& e) {
        const QString message =
            line < 0 ? "Грешка при запис в базата данни: " + e.message() + kUnchanged
                     : lineError(line, "базата данни не прие записа: " + e.message());
        dm_.WriteLog("import rolled back: " + QString(message).replace('\n', ' '));
        return refused(message);
    }
    return done;
}
