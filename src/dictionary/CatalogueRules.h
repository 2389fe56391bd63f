#pragma once

#include "app/DataModules.h"
#include "dictionary/CatalogueFamily.h"

#include <array>

namespace dorvex {

// The item number that the next row inserted into DD_FLD, RPT_FLD or BILL_FLD receives.
extern int NextItemNo;

// The rules that keep the catalogue consistent. They run on the events of the data module's
// catalogue cursors, so they hold for every window that edits the catalogue:
// - a new item is numbered after the last item of its set and gets its defaults; a new data set
//   gets its class and object name;
// - opening DD_FLD or RPT_FLD first sets every requested position back to the item number;
// - a set, report or bill whose identifier changes takes its items along, and the cursors
//   follow it under the new identifier; a deleted one takes its items with it.
// The cursors' handlers are taken by these rules: windows listen through the data sources.
class CatalogueRules : public AttachedRules
{
public:
    explicit CatalogueRules(TDataModules& modules);
    CatalogueRules(const CatalogueRules&) = delete;
    CatalogueRules& operator=(const CatalogueRules&) = delete;

    // The identifier that the row being edited on `sets` had when its edit began; empty while
    // none is edited, while a row is inserted, and for a cursor that is not a set cursor.
    QString rememberedKey(const db::DataSet& sets) const;

private:
    void installSetRules(CatalogueFamily& family);
    void installItemRules(CatalogueFamily& family);

    std::array<CatalogueFamily, 3> families_;
};

// Sets up the data module's catalogue cursors on SysADOConnection (tables, order, sets and their
// items) and attaches the rules to them; engine errors name tables and columns by their captions
// from then on. Start-up calls it once, before the catalogue opens.
CatalogueRules& AttachCatalogue(TDataModules& modules);

} // namespace dorvex
