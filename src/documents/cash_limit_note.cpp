#include "documents/cash_limit_note.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include "core/cash_limit.h"
#include "core/dataset.h"
#include "core/firebird/db_error.h"
#include "widgets/binder.h"

CashLimitNote::CashLimitNote(Tdm& dm, DataSet& doc, DataBinder& binder, QComboBox* payWay)
    : QObject(payWay), dm_(dm), doc_(doc), binder_(binder) {
    lblCashLimit = new QLabel(payWay->parentWidget());
    lblCashLimit->setObjectName("lblCashLimit");
    if (auto* form = qobject_cast<QFormLayout*>(payWay->parentWidget()->layout())) {
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(payWay, &row, &role);
        form->insertRow(row + 1, QString(), lblCashLimit);
    }
    connect(&binder, &DataBinder::edited, this, [this](const QString& f) {
        if (f == "PAYWAY")
            paymentChosen();
        else if (f == "CEGN" || f == "CISFIRMA" || f == "DOCDATE")
            refresh();
    });
}

void CashLimitNote::refresh() {
    const cashlimit::Purchase p = cashlimit::fromRow(doc_);
    QString text;
    bool over = false;
    try {
        const cashlimit::Standing s = cashlimit::standing(dm_, p);
        text =
            cashlimit::standingText(s, (p.date.isValid() ? p.date : QDate::currentDate()).year());
        over = s.crosses();
    } catch (const fb::DbError&) {
        // The note is a help; the saving unit checks again.
    }
    lblCashLimit->setText(text);
    lblCashLimit->setStyleSheet(over ? "color: #b00000;" : QString());
    lblCashLimit->setVisible(!text.isEmpty());
}

void CashLimitNote::paymentChosen() {
    refresh();
    const cashlimit::Purchase p = cashlimit::fromRow(doc_);
    try {
        if (cashlimit::askAbout(cashlimit::standing(dm_, p), p)) {
            binder_.setField("PAYWAY", cashlimit::kBank);
            refresh();
        }
    } catch (const fb::DbError&) {
    }
}
