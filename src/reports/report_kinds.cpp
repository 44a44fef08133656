#include "reports/report_kinds.h"

#include "reports/form_text.h"
#include "reports/print_DocEEO.h"
#include "reports/print_DocMPS.h"
#include "reports/report_params.h"

namespace {

// The current document and its lines.
void bindDocument(TformText& host) {
    host.frxReport1.setMaster(host.sources().doc);
    host.frxReport1.setDetail(host.sources().items);
}

// The open query of the report dialog: the detail, and the master's first
// row where the kind prints one; then the dialog's variables.
void bindParams(TformText& host, bool master) {
    ReportParams* params = host.sources().params;
    if (!params) return;
    host.frxReport1.setMaster(master ? &params->query() : nullptr);
    host.frxReport1.setDetail(&params->query());
    params->fillReport(host.frxReport1);
}

void bindDetail(TformText& host) {
    bindParams(host, false);
}

void bindMasterAndDetail(TformText& host) {
    bindParams(host, true);
}

}  // namespace

const std::map<int, KindBinding>& kindBindings() {
    static const std::map<int, KindBinding> table = {
        {81, bindDocument},
        {82, bindDocument},
        {98, bindDocument},
        {100, bindDocument},
        {101, bindDocument},
        {151, bindDocument},
        {152, bindDocument},
        {222, bindDocument},
        {223, bindDocument},
        {10, bindDetail},
        {11, bindDetail},
        {12, bindDetail},
        {13, bindDetail},
        {55, bindDetail},
        {21, bindMasterAndDetail},
        {41, bindMasterAndDetail},
        {42, bindMasterAndDetail},
        {241, bindMasterAndDetail},
        {242, bindMasterAndDetail},
        {211, bindWeeeReception},
        {200, bindCertificateOwnerA},
        {201, bindCertificateOwnerA},
        {202, bindCertificateOwnerB},
        {203, bindCertificateOwnerB},
        {204, bindCertificateProtocol},
        {205, bindCertificate},
    };
    return table;
}
