#include "core/main_data.h"

#include "core/doc_dataset.h"
#include "core/list_datasets.h"

MainData::MainData(Tdm& dm_)
    : dm(dm_),
      tblDoc(dm_),
      tblItem(dm_),
      tblMPS(dm_),
      tblMPSDET(dm_),
      tblEEO(dm_),
      tblKK(dm_),
      nomenclatureTree(dm_) {
    defineDocDataSet(tblDoc);
    defineItemDataSet(tblItem, 0);
    defineMpsDataSet(tblMPS);
    defineMpsDetDataSet(tblMPSDET);
    defineEeoDataSet(tblEEO);
    defineKkDataSet(tblKK);
    defineNomenclatureDataSet(nomenclatureTree);
}
