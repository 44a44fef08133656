#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

class DataSet;
class Tdm;

// A line of a dismantling protocol as the weight distribution sees it.
struct ProtocolLine {
    QString normType;  // "", "%" or "кг"
    double norm = 0;   // the percentage of a "%" line
    QVariant weight;   // TEGLO; NULL until weighed
};

// Rounds a weight to 0.1 kg; a share exactly halfway goes to the even tenth.
double roundToTenth(double kg);

// The weights after "Разпредели": the real weight less every line that is not
// "%" (NULL counting 0) is shared by the "%" lines, each by its percentage to
// 0.1 kg; the other lines keep theirs.
QVector<QVariant> distributedWeights(double realWeight, const QVector<ProtocolLine>& lines);

// One more than the greatest value of an MPS number column among the live, not
// annulled certificates of every site; 1 when there is none or the query fails.
qint64 nextCertificateNumber(Tdm& dm, const QString& column);
// The next dismantling protocol number, for the unit that saves it: taken under
// the protocols' own numbering lock, so two seats never give the same number;
// errors raise.
qint64 takeProtocolNumber(Tdm& dm);

// The dismantling protocol of the current certificate (tblMPS) with its lines
// (tblMPSDET) and the purchase made from it. Each command asks first and then
// runs as one unit of work: it lands whole or not at all, and a failure is
// shown and leaves the certificate row as the operator had it.
class DismantlingProtocol {
public:
    DismantlingProtocol(Tdm& dm, DataSet& certificate, DataSet& lines)
        : dm_(dm), cert_(certificate), lines_(lines) {}

    // "Автомобила е разкомплектован" ticked: copies the template into the
    // protocol and, unless the protocol already has a number, numbers it and
    // creates (or revives) the linked purchase carrying the owner. False when
    // the operator said No or the work failed: the box is to be reset.
    bool create();
    // The box cleared: deletes the lines, clears the number and date, annuls
    // and empties the linked purchase (which stays linked). False as above.
    bool remove();
    // "Разпредели": the real weight (TEGLOREAL of the row) over the "%" lines.
    void distributeWeights();

    // Reopens the lines for the current certificate.
    void reopenLines();

private:
    // The work in one unit; on an error the certificate row is put back as it
    // was and the error shown (false), else the lines are read again.
    bool changeInOneUnit(const std::function<void()>& work);
    qint64 insertPurchase(const QDate& day);
    void copyOwner(qint64 docId, const QDate& day);

    Tdm& dm_;
    DataSet& cert_;
    DataSet& lines_;
};

// Rebuilds the lines of the linked purchase from the protocol when a protocol
// line changed after the purchase's lines were last written (max(EDITED) of
// both); lines the operator made since then stay. One unit; errors raise.
// True when the lines were rebuilt.
bool regeneratePurchaseLines(Tdm& dm, qint64 certificateId, qint64 docId);

// After the certificate form closed on a dismantled vehicle: the lines of the
// linked purchase follow the protocol, or the operator is told that the
// purchase was deleted.
void followProtocol(Tdm& dm, const DataSet& certificate);
