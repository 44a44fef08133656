#include "weee/eeo_kind.h"

#include "weee/eeo_columns.h"

namespace {

DocKind::Info eeoInfo() {
    DocKind::Info info;
    info.caption = "ИУЕЕО";
    info.prefix = "EEO";
    info.viewName = "cxEEO";
    info.docType = 3;
    info.deleteQuestion = "Сигурен ли сте, че искате да изтриете избрания документ ?";
    info.list = &MainData::tblEEO;
    info.columns = eeoColumns;
    info.newRow = [](Tdm& dm, int site, int, qint64 number) { return newEeoRow(dm, site, number); };
    info.series = NumberSeries::Eeo;
    return info;
}

}  // namespace

EeoKind::EeoKind() : DocKind(eeoInfo()) {}
