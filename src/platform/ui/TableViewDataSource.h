#pragma once

#include "platform/ui/IndexPath.h"

#include <memory>
#include <string>

namespace tendril::platform {

class TableView;
class TableViewCell;

enum class TableViewCellEditingStyle { None, Delete, Insert };

// Where a table's rows come from. The table asks again on reloadData and after row or
// section deletions, so the data source must already hold the new counts then.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView& /*table*/) { return 1; }
    virtual int numberOfRows(TableView& table, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath indexPath) = 0;
    virtual std::string titleForHeader(TableView& /*table*/, int /*section*/) { return {}; }
    virtual std::string titleForFooter(TableView& /*table*/, int /*section*/) { return {}; }
    virtual bool canEditRow(TableView& /*table*/, IndexPath /*indexPath*/) { return false; }
    // The user confirmed a deletion (or insertion): update the data, then tell the table.
    virtual void commitEditingStyle(TableView& /*table*/, TableViewCellEditingStyle /*style*/,
                                    IndexPath /*indexPath*/) {}
};

} // namespace tendril::platform
