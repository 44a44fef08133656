#include "shell/doc_kinds.h"

#include "cashbook/kk_kind.h"
#include "documents/doc_kinds.h"
#include "reports/doc_printing.h"
#include "reports/print_DocEEO.h"
#include "reports/print_DocKK.h"
#include "reports/print_DocMPS.h"
#include "vehicles/mps_kind.h"
#include "weee/eeo_kind.h"

std::vector<std::unique_ptr<DocKind>> makeDocKinds() {
    std::vector<std::unique_ptr<DocKind>> kinds;
    kinds.push_back(std::make_unique<PurchaseKind>());
    kinds.push_back(std::make_unique<SaleKind>());
    for (auto& documents : kinds) addDocPrinting(*documents);
    kinds.push_back(std::make_unique<MpsKind>());
    addMpsPrinting(*kinds.back());
    kinds.push_back(std::make_unique<EeoKind>());
    addEeoPrinting(*kinds.back());
    kinds.push_back(std::make_unique<KkKind>());
    addKkPrinting(*kinds.back());
    return kinds;
}
