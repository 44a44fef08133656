#pragma once

// The report kinds by name. A kind's number names its template (zelvant.NNN, see
// TformText::TemplateFileName) and picks its bindings (kindBindings).
namespace report_kind {

// Period reports of "Справки".
inline constexpr int DocumentsByNumber = 10;  // "Опис на документи по номер"
inline constexpr int DocumentList = 11;       // "Списък документи"
inline constexpr int ArticleMovement = 12;    // "Движение по артикули"
inline constexpr int StockQuantities = 13;    // "Наличности /количества/"
inline constexpr int WasteBook = 14;
inline constexpr int WasteSummary = 15;
inline constexpr int CashPersons = 16;
inline constexpr int PurchaseProtocol = 21;  // "Протокол за покупки (обобщен)"
inline constexpr int PurchaseProtocol10 = 41;
inline constexpr int PurchaseProtocol20 = 42;
inline constexpr int VehicleProtocol10 = 241;
inline constexpr int VehicleProtocol20 = 242;
inline constexpr int CashBook = 55;

// Documents.
inline constexpr int CashReceipt = 51;  // "Приходен касов ордер"
inline constexpr int CashPayment = 52;  // "Разходен касов ордер"
inline constexpr int PurchaseVatProtocol = 81;
inline constexpr int SaleVatProtocol = 82;
inline constexpr int ProcessingProtocol = 98;
inline constexpr int PurchaseAccount = 100;
inline constexpr int SaleAccount = 101;
inline constexpr int PurchaseContract = 151;
inline constexpr int SaleContract = 152;
inline constexpr int Invoice = 222;
inline constexpr int PartsDeclaration = 223;
inline constexpr int WeeeDeclaration = 211;

// A vehicle's certificate and its papers.
inline constexpr int CertificateAnnex2 = 200;
inline constexpr int CertificateAnnex1 = 201;
inline constexpr int DeclarationAnnex5 = 202;
inline constexpr int VehicleContract = 203;
inline constexpr int DismantlingProtocol = 204;
inline constexpr int VehicleInvoiceProtocol = 205;

}  // namespace report_kind
