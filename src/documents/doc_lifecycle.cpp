/*
 * Takes a purchase or sale document through its form, saving, printing, annulment, locking and
 * deletion. Adding and opening both go through runAndSave, which repeats the form until the row is
 * saved or the user cancels. A Print result leads to printDialogLoop, which calls openDocForm
 * again when the dialog asks for a page, so these two call each other. The commands work on the
 * current row of the shared tblDoc_ and commit with commitRetaining.
 */
#include "documents/doc_lifecycle.h"

#include <QDate>

#include "core/data_module.h"
#include "core/dataset.h"
#include "core/firebird/db_error.h"
#include "core/prompter.h"
#include "core/settings_table.h"

namespace {

// Sets the main window's busy flag for a command, cleared also on errors.
struct Busy {
    explicit Busy(DocHost& h) : host(h) { host.setBusy(true); }
    ~Busy() { host.setBusy(false); }
    DocHost& host;
};

void report(const fb::DbError& e) {
    prompter().message(e.message());
}

}  // namespace

QString DocLifecycle::renumberMessage(qint64 proposed, qint64 taken) {
    return QStringLiteral("Документ № %1 вече е зает. Преномерирам на №%2")
        .arg(proposed)
        .arg(taken);
}

// With renumber set, the latest number is read again after the form closes, as another document
// may have taken the proposed one. Example: the latest was 41, so 42 was proposed; if the latest
// is now 42, next is 43, the row is saved with 43 and a message tells the user. If next is still
// 42, the row is posted as it stands.
FormResult DocLifecycle::runAndSave(int type, int page, bool renumber, qint64 proposed) {
    for (;;) {
        const FormResult result = host_.runDocForm(type, page);
        if (result == FormResult::Cancelled) {
            tblDoc_.cancel();
            return result;
        }
        try {
            const qint64 next = renumber ? dm_.getLatestNDoc(host_.siteId(), type) + 1 : proposed;
            if (renumber && next != proposed) {
                tblDoc_.setValue("DOCNUM", next);
                tblDoc_.post();
                dm_.commitRetaining();
                prompter().message(renumberMessage(proposed, next));
            } else if (tblDoc_.isEditing()) {
                tblDoc_.post();
            }
            return result;
        } catch (const fb::DbError& e) {
            report(e);
        }
    }
}

void DocLifecycle::mnuDocAddClick() {
    FormResult result;
    {
        // The scope ends before printDialogLoop, so the busy flag is down while the print dialog
        // waits for the user.
        Busy busy(host_);
        const int site = host_.siteId();
        const int type = host_.docType();
        host_.clearDocFilters();
        try {
            const qint64 proposed = dm_.getLatestNDoc(site, type) + 1;
            tblDoc_.append();
            tblDoc_.setValue("DOCTYPE", type);
            tblDoc_.setValue("DOCDATE", QDate::currentDate());
            tblDoc_.setValue("DOCNUM", proposed);
            tblDoc_.setValue("FPRINTED", 0);
            tblDoc_.setValue("TAXRATE", type == 0 ? 10 : 20);
            tblDoc_.setValue("CIDCARDRPU", cfg::load(dm_, cfg::idCardIssuer));
            tblDoc_.setValue("SKLID", site);
            tblDoc_.setValue("CREGDDS", "0");
            tblDoc_.setValue("PAYWAY", "В БРОЙ");
            result = runAndSave(type, 0, true, proposed);
            // Also reached after a cancel, when runAndSave has already dropped the new row; the
            // grid then goes to the last remaining document.
            host_.focusLastDoc();
            dm_.commitRetaining();
            tblDoc_.refreshRow();
            tblDoc_.last();
            host_.loadDocLines(tblDoc_.value("ID").toInt(), true, -1);
        } catch (const fb::DbError& e) {
            tblDoc_.cancel();
            report(e);
            return;
        }
    }
    // Settled: a new sale closed with "Печат" opens its print dialog as a purchase does.
    if (result == FormResult::Print) printDialogLoop();
}

void DocLifecycle::openDocForm(int page) {
    if (host_.currentDocId() == 0) return;
    FormResult result;
    {
        Busy busy(host_);
        host_.clearDocFilters();
        try {
            // An opened document keeps its number, so renumber is off and the 0 is not used.
            result = runAndSave(host_.docType(), page, false, 0);
        } catch (const fb::DbError& e) {
            report(e);
            return;
        }
    }
    if (result == FormResult::Print) printDialogLoop();
    Busy busy(host_);
    try {
        // Runs after the form and its print dialogs, and also after a cancel, so the row is reread
        // in both cases.
        dm_.commitRetaining();
        tblDoc_.refreshRow();
    } catch (const fb::DbError& e) {
        report(e);
    }
}

// A result of 3 opens the form at page 3 and then shows the same dialog again; 0 or a negative
// value ends the loop, so page 0 cannot be requested from here. Without a dialog nothing happens.
void DocLifecycle::printDialogLoop() {
    std::unique_ptr<DocPrintDialog> dialog = host_.createPrintDialog(host_.docType());
    if (!dialog) return;
    for (int page = dialog->show(); page > 0; page = dialog->show()) openDocForm(page);
}

void DocLifecycle::mnuDocDelClick() {
    const qint64 id = tblDoc_.value("ID").toLongLong();
    if (id <= 0) return;
    if (!prompter().confirm("Сигурен ли сте, че искате да ИЗТРИЕТЕ избрания документ ?")) return;
    // An empty link matches no row.
    const QVariant mps = tblDoc_.value("MPSID").isNull() ? QVariant(0) : tblDoc_.value("MPSID");
    // Both links are read before deleteRow, because afterwards tblDoc_ no longer stands on the
    // deleted document.
    const QVariant eeo = tblDoc_.value("EEOID").isNull() ? QVariant(0) : tblDoc_.value("EEOID");
    {
        Busy busy(host_);
        try {
            // The links go only together with the document, never without it.
            tblDoc_.deleteRow();
            dm_.ExecQuery("UPDATE MPS SET DOCID=NULL WHERE ID=?", false, {mps});
            dm_.ExecQuery("UPDATE EEO SET DOCID=NULL WHERE ID=?", false, {eeo});
            dm_.commitRetaining();
        } catch (const fb::DbError& e) {
            report(e);
        }
    }
    // Loads the lines of whichever document is current now.
    host_.loadDocLines(tblDoc_.value("ID").toInt(), true, -1);
}

void DocLifecycle::mnuDocAnulClick() {
    if (tblDoc_.value("ID").toLongLong() < 1) return;
    // Null or 0 becomes 1 and 1 becomes 0, each after its own question; other values are left
    // untouched.
    const QVariant anul = tblDoc_.value("ANUL");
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
        tblDoc_.edit();
        tblDoc_.setValue("ANUL", value);
        tblDoc_.post();
        dm_.commitRetaining();
    } catch (const fb::DbError& e) {
        tblDoc_.cancel();
        report(e);
    }
}

// Locking passes 1 and unlocking 0. The question comes before edit(), so declining it leaves the
// row untouched.
void DocLifecycle::setPrinted(int value, const QString& question) {
    if (tblDoc_.currentRow() < 0) return;
    if (!prompter().confirm(question)) return;
    Busy busy(host_);
    try {
        tblDoc_.edit();
        tblDoc_.setValue("FPRINTED", value);
        tblDoc_.post();
        dm_.commitRetaining();
    } catch (const fb::DbError& e) {
        tblDoc_.cancel();
        report(e);
    }
}

void DocLifecycle::N20Click() {
    setPrinted(1, "Потвърдете заключването на документа");
}
void DocLifecycle::N3Click() {
    setPrinted(0, "Потвърдете отключването на документа");
}
