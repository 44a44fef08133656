#include "dbtool/db_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

#include "core/data_module.h"
#include "core/firebird/service.h"
#include "core/schema_version.h"
#include "dbtool/equal_totals.h"
#include "dbtool/schema_upgrade.h"

namespace {

[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

QString stamp() {
    return QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz");
}

// The other attachments (and who made them): no upgrade or restore while
// anyone works on the database.
void refuseOtherAttachments(Tdm& dm, const QString& database) {
    const QStringList others = dm.GetQueryResultSL(
        "SELECT TRIM(COALESCE(MON$USER, '')) || ' от ' || COALESCE(MON$REMOTE_ADDRESS, 'този "
        "компютър') "
        "|| ', ' || COALESCE(MON$REMOTE_PROCESS, '?') || ', от ' || "
        "SUBSTRING(CAST(MON$TIMESTAMP AS VARCHAR(24)) FROM 1 FOR 19) "
        "FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = "
        "0",
        true);
    dm.commitRetaining();
    if (!others.isEmpty())
        fail(QStringLiteral("С базата %1 работят в момента:\n  %2\nЗатворете програмата на тези "
                            "места и опитайте отново.")
                 .arg(database, others.join("\n  ")));
}

void open(Tdm& dm, const QString& database) {
    // A database the service has just restored is brought online a moment
    // after the service reports the end of its work.
    for (int attempt = 0;; ++attempt) {
        if (dm.tryOpenDatabase(database)) return;
        if (attempt == 40 || !dm.lastOpenError().contains("shutdown")) break;
        QThread::msleep(250);
    }
    const QString why = dm.lastOpenError();
    if (why.contains("lock") || why.contains("incompatible"))
        fail(QStringLiteral("Базата %1 е отворена от друга програма (или от сървъра Firebird). "
                            "Затворете я и опитайте отново.")
                 .arg(database));
    fail(QStringLiteral("Базата %1 не се отваря:\n%2").arg(database, why));
}

// A database on a server of this computer is worked on as its file, which
// the engine of this process then holds alone until the end.
QString localFile(const QString& database) {
    const fb::DatabaseName name = fb::DatabaseName::parse(database);
    if (name.host.isEmpty()) return QFileInfo(database).absoluteFilePath();
    const QString host = name.host.section('/', 0, 0);
    const bool here = host == "localhost" || host == "127.0.0.1" || host == "::1" ||
                      host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
    if (!here || !QFileInfo(name.path).isAbsolute())
        fail(
            QStringLiteral("Това се прави на сървъра с пътя на файла на базата, например:\n"
                           "zelvant-db upgrade /var/lib/firebird/3.0/data/zelvant.fdb"));
    {
        Tdm server;
        open(server, database);
        refuseOtherAttachments(server, database);
    }
    return name.path;
}

// The server lets go of the file a moment after its last attachment ends.
void openAlone(Tdm& dm, const QString& file) {
    for (int attempt = 0;; ++attempt) {
        if (dm.tryOpenDatabase(file)) break;
        if (attempt == 20) open(dm, file);
        QThread::msleep(250);
    }
    refuseOtherAttachments(dm, file);
}

EqualTotals totalsOf(const QString& database) {
    Tdm dm;
    open(dm, database);
    EqualTotals t = readEqualTotals(dm);
    dm.tr().commit();
    return t;
}

void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts FROM in the place of TO in one step (and on disk), with TO's owner
// and mode, so a crash leaves one or the other whole.
void replaceFile(const QString& from, const QString& to) {
    struct stat st {};
    if (::stat(QFile::encodeName(to).constData(), &st) == 0) {
        if (::chown(QFile::encodeName(from).constData(), st.st_uid, st.st_gid) != 0 &&
            ::getuid() == 0)
            fail(QStringLiteral("Собственикът на %1 не се сменя").arg(from));
        ::chmod(QFile::encodeName(from).constData(), st.st_mode & 07777);
    }
    syncFile(from);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(QStringLiteral("%1 не може да замени %2").arg(from, to));
    syncFile(QFileInfo(to).absolutePath());
}

// Only the plain backups of this database: the ones made before an upgrade stay.
void keepNewest(const QString& folder, const QString& base, int keep) {
    const QRegularExpression own('^' + QRegularExpression::escape(base) +
                                 "-\\d{8}-\\d{6}-\\d{3}\\.fbk$");
    QDir dir(folder);
    QStringList backups = dir.entryList({base + "-*.fbk"}, QDir::Files, QDir::Name).filter(own);
    while (backups.size() > keep) QFile::remove(dir.filePath(backups.takeFirst()));
}

}  // namespace

QString DbTool::defaultBackupFolder(const QString& database) {
    return QFileInfo(fb::DatabaseName::parse(database).path).absolutePath() + "/backup";
}

void DbTool::create(const QString& database, bool demo) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args;
    if (demo) args << "--demo";
    p.start(scripts_ + "/create-db", args << database);
    p.waitForFinished(-1);
    const QString out = QString::fromUtf8(p.readAll()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fail(QStringLiteral("Базата %1 не е създадена:\n%2").arg(database, out));
    say_(QStringLiteral("Създадена е база %1 (версия %2)%3")
             .arg(database)
             .arg(programSchemaVersion())
             .arg(demo ? QStringLiteral(" с примерните данни") : QString()));
}

void DbTool::upgrade(const QString& database, const QString& backupFolder) {
    const QString file = localFile(database);
    Tdm original;
    openAlone(original, file);
    const int version = databaseSchemaVersion(original);
    original.commitRetaining();
    const int target = programSchemaVersion();
    if (version == target) {
        say_(QStringLiteral("Базата %1 е вече версия %2: нищо не е променено.")
                 .arg(file)
                 .arg(version));
        return;
    }
    if (version > target)
        fail(QStringLiteral("Базата %1 е версия %2, по-нова от тази програма (%3).")
                 .arg(file)
                 .arg(version)
                 .arg(target));

    say_(QStringLiteral("Базата %1: версия %2 → %3").arg(file).arg(version).arg(target));
    const EqualTotals before = readEqualTotals(original);
    original.commitRetaining();

    const QString folder = backupFolder.isEmpty() ? defaultBackupFolder(file) : backupFolder;
    QDir().mkpath(folder);
    const QString backupFile = QStringLiteral("%1/%2-%3-before-upgrade.fbk")
                                   .arg(folder, QFileInfo(file).completeBaseName(), stamp());
    fb::BackupService service(Tdm::connectParams(file));
    say_(QStringLiteral("Архив преди обновяването: %1").arg(backupFile));
    service.backup(file, backupFile);

    // The copy is made and upgraded beside the original, so it can take its place in one step.
    const QString copy = file + ".upgrade";
    QFile::remove(copy);
    service.restore(backupFile, copy);
    EqualTotals after;
    try {
        Tdm work;
        open(work, copy);
        SchemaUpgrade(work, scripts_, say_).run();
        after = readEqualTotals(work);
        if (databaseSchemaVersion(work) != target) fail(QStringLiteral("Версията не е записана."));
        work.tr().commit();
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
    say_(totalsTable(before, after));
    const QStringList differences = totalsDifferences(before, after);
    if (!differences.isEmpty()) {
        QFile::remove(copy);
        fail(QStringLiteral("Сборовете след обновяването се различават; базата е оставена както "
                            "беше.\n%1")
                 .arg(differences.mid(0, 20).join('\n')));
    }
    replaceFile(copy, file);
    say_(QStringLiteral("Базата %1 е обновена до версия %2; сборовете са равни.")
             .arg(file)
             .arg(target));
}

QString DbTool::backup(const QString& database, const QString& folderName, int keep) {
    const fb::DatabaseName name = fb::DatabaseName::parse(database);
    const bool remote = !name.host.isEmpty();
    const QString folder = folderName.isEmpty() ? defaultBackupFolder(database) : folderName;
    if (!remote) QDir().mkpath(folder);
    const QString base = QFileInfo(name.path).completeBaseName();
    const QString at = stamp();
    const QString file = QStringLiteral("%1/%2-%3.fbk").arg(folder, base, at);
    const QString scratch = QStringLiteral("%1/%2-%3-check.fdb").arg(folder, base, at);
    const QString scratchName = remote ? name.host + ':' + scratch : scratch;

    const EqualTotals before = totalsOf(database);
    fb::BackupService service(Tdm::connectParams(database));
    say_(QStringLiteral("Архивиране на %1 в %2").arg(database, file));
    service.backup(name.path, file, progress_);
    const EqualTotals after = totalsOf(database);
    say_(QStringLiteral("Проверка: възстановяване в %1").arg(scratch));
    service.restore(file, scratch, progress_);
    EqualTotals restored;
    {
        Tdm check;
        open(check, scratchName);
        restored = readEqualTotals(check);
        check.tr().commit();
        check.db().dropDatabase();
    }
    // Seats that saved during the backup: it holds the database as it was
    // when the backup began, which the figures read before it were.
    QStringList differences = totalsDifferences(before, restored);
    if (!differences.isEmpty() && totalsDifferences(after, restored).isEmpty()) differences.clear();
    if (!differences.isEmpty()) {
        say_(totalsTable(before, restored));
        fail(QStringLiteral("Архивът %1 не възстановява същите данни:\n%2")
                 .arg(file, differences.mid(0, 20).join('\n')));
    }
    say_(totalsTable(before, restored));
    if (!remote) keepNewest(folder, base, keep);
    say_(QStringLiteral("Архивът %1 е проверен: възстановява същите данни.").arg(file));
    return file;
}

void DbTool::restore(const QString& file, const QString& database) {
    const fb::DatabaseName name = fb::DatabaseName::parse(database);
    if (!QFileInfo::exists(file) && name.host.isEmpty())
        fail(QStringLiteral("Няма архив %1").arg(file));
    const QString target =
        name.host.isEmpty() ? QFileInfo(database).absoluteFilePath() : localFile(database);
    Tdm existing;
    if (QFileInfo::exists(target)) openAlone(existing, target);
    const QString copy = target + ".restore";
    QFile::remove(copy);
    fb::BackupService(Tdm::connectParams(target)).restore(file, copy, progress_);
    const EqualTotals restored = totalsOf(copy);
    if (QFileInfo::exists(target)) {
        const QString kept = QStringLiteral("%1.%2.old").arg(target, stamp());
        // A second name for the same file: nothing copied, nothing lost if we stop here.
        if (::link(QFile::encodeName(target).constData(), QFile::encodeName(kept).constData()) != 0)
            fail(QStringLiteral("%1 не се запазва като %2").arg(target, kept));
        say_(QStringLiteral("Досегашната база е запазена като %1").arg(kept));
    }
    replaceFile(copy, target);
    say_(totalsTable(restored, restored));
    say_(QStringLiteral("Базата %1 е възстановена от %2.").arg(target, file));
}
