#pragma once

#include <QString>
#include <functional>
#include <optional>

class DataSet;
class DocLines;
class LinesHost;
class Tdm;

// A visit across the scale for the current purchase: the gross weight on
// arrival, a line of the focused article for each material unloaded (the
// weight it took off the scale), the tare on leaving closes it. The open
// weighing lives in the database, so any seat can go on with it.
class VisitWeighing {
public:
    // The scale's stable weight in kilograms; nullopt after telling the operator why not.
    using StableKg = std::function<std::optional<double>()>;
    VisitWeighing(Tdm& dm, DataSet& tblDoc, DataSet& tblItem, DocLines& lines, LinesHost& host,
                  StableKg stableKg)
        : dm_(dm),
          tblDoc_(tblDoc),
          tblItem_(tblItem),
          lines_(lines),
          host_(host),
          stableKg_(std::move(stableKg)) {}

    void arrive();    // "Везна: бруто (пристигане)"
    void unloaded();  // "Везна: разтоварен материал"
    void leave();     // "Везна: тара (заминаване)"

private:
    struct Open {
        qint64 id = 0;
        double latest = 0;
    };
    std::optional<int> purchase() const;  // the one purchase selected
    std::optional<Open> openWeighing(int doc) const;
    // The material that took `kg` off the scale, as a line of the focused article.
    bool addWeighedLine(double kg);
    void takeNext(bool closing);

    Tdm& dm_;
    DataSet& tblDoc_;
    DataSet& tblItem_;  // the current document's lines; the added one is current
    DocLines& lines_;
    LinesHost& host_;
    StableKg stableKg_;
};
