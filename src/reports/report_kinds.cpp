#include "reports/report_kinds.h"

#include "reports/form_text.h"

namespace {

// The current document and its lines.
void bindDocument(TformText& host) {
    host.frxReport1.setMaster(host.sources().doc);
    host.frxReport1.setDetail(host.sources().items);
}

}  // namespace

const std::map<int, KindBinding>& kindBindings() {
    static const std::map<int, KindBinding> table = {
        {81, bindDocument},  {82, bindDocument},  {98, bindDocument},
        {100, bindDocument}, {101, bindDocument}, {151, bindDocument},
        {152, bindDocument}, {222, bindDocument}, {223, bindDocument},
    };
    return table;
}
