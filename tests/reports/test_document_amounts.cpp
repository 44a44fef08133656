// The amounts and texts of the printed purchase and sale documents: what a
// tax inspector reads must agree to the cent and say what the document says.

#include <QProcess>

#include "core/amount_in_words.h"
#include "core/doc_dataset.h"
#include "locale_scope.h"
#include "report_support.h"
#include "reports/doc_amounts.h"
#include "reports/form_text.h"

class DocumentAmountsTest : public ReportTest {
protected:
    // Replaces the lines of the open document: {QTY, PRC} each, TOT = QTY × PRC.
    void setLines(const QList<std::pair<double, double>>& lines) {
        const QVariant id = tblDoc.value("ID");
        exec("UPDATE ITEM SET VOID=1 WHERE DOCID=?", {id});
        for (const auto& [qty, prc] : lines)
            exec(
                "INSERT INTO ITEM (DOCID, PLID, ALT, QTY, PRC, RAT, TOT) "
                "SELECT FIRST 1 CAST(? AS INTEGER), ID, TEXT, ?, ?, 1, ? FROM PL WHERE LVL=3",
                {id, qty, prc, qty * prc});
    }
    // Prints the kind of the open document and gives the text of its pages.
    QString print(int kind) {
        openDoc(tblDoc.value("DOCTYPE").toInt(), tblDoc.value("DOCNUM").toInt());
        TformText host(*dm, {1, &tblDoc, &tblItem});
        printer.printerAnswers = {true};
        printer.printed.clear();
        {
            ModalScript script([](QDialog& d) {
                static_cast<TformText&>(d).btnPrintClick();
                return 0;
            });
            host.Execute(kind);
        }
        if (printer.printed.size() != 1) return {};
        const QString png = QDir(ZELVANT_BUILD_DIR).filePath(QString("amounts-%1").arg(kind));
        QProcess::execute("pdftoppm",
                          {"-png", "-r", "60", "-f", "1", "-l", "1", printer.printed[0], png});
        return pdfText(printer.printed[0]).simplified();
    }
};

TEST_F(DocumentAmountsTest, TheTaxIsRoundedOnceAndTheRestFollowsFromIt) {
    struct Case {
        QList<std::pair<double, double>> lines;
        double rate, base, tax, net, gross;
    };
    const Case cases[] = {
        {{{1, 10.05}}, 10, 10.05, 1.01, 9.04, 11.06},  // net is not 9.05: 1.005 rounds up
        {{{1, 0.1}, {1, 0.2}}, 20, 0.3, 0.06, 0.24, 0.36},
        {{{3, 11.115}, {1, 0.005}}, 20, 33.36, 6.67, 26.69, 40.03},  // each line as printed
        {{{5, 2.5}}, 0, 12.5, 0, 12.5, 12.5},
    };
    for (const Case& c : cases) {
        openDoc(0, 1);
        setLines(c.lines);
        openDoc(0, 1);
        const DocAmounts a = docAmounts(tblItem, c.rate);
        EXPECT_DOUBLE_EQ(a.base, c.base);
        EXPECT_DOUBLE_EQ(a.tax, c.tax);
        EXPECT_DOUBLE_EQ(a.net, c.net);
        EXPECT_DOUBLE_EQ(a.gross, c.gross);
    }
}
