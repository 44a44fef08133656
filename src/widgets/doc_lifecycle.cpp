#include "widgets/doc_lifecycle.h"

#include "core/busy_flag.h"
#include "core/data_module.h"
#include "core/dataset.h"
#include "core/firebird/db_error.h"
#include "core/prompter.h"
#include "widgets/doc_kind.h"

namespace {

void report(const fb::DbError& e) {
    prompter().message(e.message());
}

// Refused with a message when the kind says why.
bool refused(const QString& why) {
    if (why.isEmpty()) return false;
    prompter().message(why);
    return true;
}

}  // namespace

QString DocLifecycle::renumberMessage(qint64 proposed, qint64 taken) {
    return QStringLiteral("Документ № %1 вече е зает. Преномерирам на №%2")
        .arg(proposed)
        .arg(taken);
}

qint64 DocLifecycle::latestNumber(int type) {
    return (dm_.*kind_.info().latestNumber)(host_.siteId(), type);
}

FormResult DocLifecycle::runAndSave(int type, int page, bool renumber, qint64 proposed) {
    for (;;) {
        const FormResult result = host_.runDocForm(page);
        if (result == FormResult::Cancelled) {
            list_.cancel();
            return result;
        }
        try {
            const qint64 next = renumber ? latestNumber(type) + 1 : proposed;
            if (renumber && next != proposed) {
                list_.setValue("DOCNUM", next);
                list_.post();
                dm_.commitRetaining();
                prompter().message(renumberMessage(proposed, next));
            } else if (list_.isEditing()) {
                list_.post();
            }
            return result;
        } catch (const fb::DbError& e) {
            report(e);
        }
    }
}

void DocLifecycle::createDocument(int type) {
    if (!host_.hasDocForm()) return;
    FormResult result;
    {
        BusyFlag::Scope busy(host_.busy());
        const int site = host_.siteId();
        host_.clearDocFilters();
        try {
            const qint64 proposed = latestNumber(type) + 1;
            list_.append();
            setValues(list_, kind_.info().newRow(dm_, site, type, proposed));
            result = runAndSave(type, 0, true, proposed);
            host_.focusLastDoc();
            dm_.commitRetaining();
            list_.refreshRow();
            list_.last();
            host_.loadDocLines(list_.value("ID").toInt(), true, -1);
        } catch (const fb::DbError& e) {
            list_.cancel();
            report(e);
            return;
        }
    }
    // Settled: a new sale closed with "Печат" opens its print dialog as a purchase does.
    if (result == FormResult::Print) printDialogLoop();
}

void DocLifecycle::openDocForm(int page) {
    if (host_.currentDocId() == 0 || !host_.hasDocForm()) return;
    if (refused(kind_.editRefusal(list_))) return;
    FormResult result;
    {
        BusyFlag::Scope busy(host_.busy());
        host_.clearDocFilters();
        try {
            result = runAndSave(list_.value("DOCTYPE").toInt(), page, false, 0);
        } catch (const fb::DbError& e) {
            report(e);
            return;
        }
    }
    if (result == FormResult::Print) printDialogLoop();
    BusyFlag::Scope busy(host_.busy());
    try {
        dm_.commitRetaining();
        list_.refreshRow();
        host_.afterEdit();
    } catch (const fb::DbError& e) {
        report(e);
    }
}

void DocLifecycle::printDialogLoop() {
    std::unique_ptr<DocPrintDialog> dialog = host_.createPrintDialog();
    if (!dialog) return;
    for (int page = dialog->show(); page > 0; page = dialog->show()) openDocForm(page);
}

void DocLifecycle::deleteDocument() {
    const QString question = kind_.info().deleteQuestion;
    const qint64 id = list_.value("ID").toLongLong();
    if (question.isEmpty() || id <= 0) return;
    if (refused(kind_.deleteRefusal(list_))) return;
    if (!prompter().confirm(question)) return;
    const QList<DocLink> links = kind_.linksToClear();
    QVariantList linked;
    for (const DocLink& link : links) {
        const QVariant row = list_.value(link.field);
        linked << (row.isNull() ? QVariant(0) : row);  // an empty link matches no row
    }
    {
        BusyFlag::Scope busy(host_.busy());
        try {
            // The links go only together with the document, never without it.
            list_.deleteRow();
            for (int i = 0; i < links.size(); ++i)
                dm_.ExecQuery(
                    QStringLiteral("UPDATE %1 SET DOCID=NULL WHERE ID=?").arg(links[i].table),
                    false, {linked[i]});
            dm_.commitRetaining();
        } catch (const fb::DbError& e) {
            report(e);
        }
    }
    host_.loadDocLines(list_.value("ID").toInt(), true, -1);
}

void DocLifecycle::annulDocument() {
    if (list_.value("ID").toLongLong() < 1) return;
    if (refused(kind_.annulRefusal(list_))) return;
    const QVariant anul = list_.value("ANUL");
    int value;
    if (anul.isNull() || anul.toInt() == 0) {
        if (!prompter().confirm("Сигурен ли сте, че искате да АНУЛИРАТЕ избрания документ ?"))
            return;
        value = 1;
    } else if (anul.toInt() == 1) {
        if (!prompter().confirm(
                "Сигурен ли сте, че искате да ОТМЕНИТЕ АНУЛИРАНЕТО на избрания документ ?"))
            return;
        value = 0;
    } else {
        return;
    }
    try {
        list_.edit();
        list_.setValue("ANUL", value);
        list_.post();
        dm_.commitRetaining();
    } catch (const fb::DbError& e) {
        list_.cancel();
        report(e);
    }
}

void DocLifecycle::setPrinted(int value, const QString& question) {
    if (list_.currentRow() < 0) return;
    if (!prompter().confirm(question)) return;
    BusyFlag::Scope busy(host_.busy());
    try {
        list_.edit();
        list_.setValue("FPRINTED", value);
        list_.post();
        dm_.commitRetaining();
    } catch (const fb::DbError& e) {
        list_.cancel();
        report(e);
    }
}

void DocLifecycle::lockDocument() {
    setPrinted(1, "Потвърдете заключването на документа");
}

void DocLifecycle::unlockDocument() {
    setPrinted(0, "Потвърдете отключването на документа");
}
