#include "vehicles/mps_kind.h"

#include "vehicles/mps_columns.h"

namespace {

DocKind::Info mpsInfo() {
    DocKind::Info info;
    info.caption = "ИУМПС";
    info.prefix = "MPS";
    info.viewName = "cxMPS";
    info.docType = 2;
    info.deleteQuestion = "Сигурен ли сте, че искате да изтриете избрания документ ?";
    info.printDialogsCaption = "Документи...";
    info.list = &MainData::tblMPS;
    info.columns = mpsColumns;
    info.newRow = [](Tdm& dm, int site, int, qint64 number) { return newMpsRow(dm, site, number); };
    info.series = NumberSeries::Mps;
    return info;
}

}  // namespace

MpsKind::MpsKind() : DocKind(mpsInfo()) {}

QString MpsKind::deleteRefusal(const DataSet& list) const {
    if (list.value("DOCID").toLongLong() <= 0) return {};
    return "Автомобила е разкомплектован. За да изтриете този документ, първо изтрийте "
           "протокола за разкомплетоване.";
}
