#include "reports/doc_amounts.h"

#include "core/dataset.h"
#include "core/display_format.h"
#include "reports/report.h"

namespace {

double cents(double v) {
    return roundHalfAway(v, 2);
}

}  // namespace

DocAmounts docAmounts(const DataSet& lines, double taxRate) {
    DocAmounts a;
    for (int r = 0; r < lines.rowCount(); ++r) a.base += cents(lines.valueAt(r, "TOT").toDouble());
    a.base = cents(a.base);
    a.tax = cents(a.base * taxRate / 100);
    a.net = cents(a.base - a.tax);
    a.gross = cents(a.base + a.tax);
    return a;
}

ProcessingSums processingSums(const DataSet& lines) {
    ProcessingSums s;
    for (int r = 0; r < lines.rowCount(); ++r) {
        const double qty = roundHalfAway(lines.valueAt(r, "QTY").toDouble(), 3);
        const double tot = cents(lines.valueAt(r, "TOT").toDouble());
        if (qty > 0) {
            s.qtyReceived += qty;
            s.totReceived += tot;
        } else if (qty < 0) {
            s.qtySource -= qty;
            s.totSource -= tot;
        }
    }
    return s;
}

void setAmountVariables(Report& report, const DocAmounts& a, double taxRate) {
    report.setVariable("tax_rate", formatNumber(taxRate, "0.##"));
    report.setVariable("sum_base", formatNumber(a.base, "0.00"));
    report.setVariable("sum_tax", formatNumber(a.tax, "0.00"));
    report.setVariable("sum_net", formatNumber(a.net, "0.00"));
    report.setVariable("sum_gross", formatNumber(a.gross, "0.00"));
}

void setProcessingVariables(Report& report, const ProcessingSums& s) {
    report.setVariable("qty_source", formatNumber(s.qtySource, "0.000"));
    report.setVariable("tot_source", formatNumber(s.totSource, "0.00"));
    report.setVariable("qty_received", formatNumber(s.qtyReceived, "0.000"));
    report.setVariable("tot_received", formatNumber(s.totReceived, "0.00"));
    report.setVariable("qty_loss", formatNumber(s.qtySource - s.qtyReceived, "0.000"));
}
