// The exchange reader on any bytes: the header, then every record checked
// against the schema's column types. It must refuse with a short message or
// find the file sound; it must never crash or quote a line whole.
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/data_module.h"
#include "core/prompter.h"
#include "exchange/site_import.h"
#include "schema_types.h"

namespace {

constexpr qsizetype kLongestMessage = 600;

struct NoOne : HeadlessPrompter {
    void message(const QString&) override {}
    bool confirm(const QString&) override { return false; }
};

void expectShort(const QString& message) {
    if (message.size() <= kLongestMessage) return;
    std::fprintf(stderr, "a message of %lld characters\n", static_cast<long long>(message.size()));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ColumnTypes types = schemaColumnTypes();
    static Tdm dm;  // never opened: the reader asks it nothing
    static NoOne nobody;
    SiteImport reader(dm, nobody);
    const auto refusal =
        reader.readHeader(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (refusal) {
        expectShort(refusal->message);
        return 0;
    }
    expectShort(reader.checkRecords(types));
    return 0;
}
