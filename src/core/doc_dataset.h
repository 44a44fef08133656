#pragma once

class DataSet;

// The statements of the purchase and sale list (tblDoc) and of the lines
// pane (tblItem). The list reads :PSKLID, :PTYPE, :PLODATE, :PHIDATE.
void defineDocDataSet(DataSet& ds);
void defineItemDataSet(DataSet& ds, int docId);
