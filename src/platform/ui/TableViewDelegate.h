#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"

#include <memory>
#include <optional>
#include <string>

namespace tendril::platform {

class TableView;
class TableViewCell;
class View;

// A table's delegate is also its scroll view's delegate. Heights answered as none fall
// back to the table's own row and header heights.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRow(TableView& /*table*/, IndexPath /*indexPath*/) {
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeader(TableView& /*table*/, int /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooter(TableView& /*table*/, int /*section*/) {
        return std::nullopt;
    }
    virtual std::shared_ptr<View> viewForHeader(TableView& /*table*/, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView& /*table*/, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView& /*table*/, TableViewCell& /*cell*/, IndexPath /*indexPath*/) {}
    virtual void didSelectRow(TableView& /*table*/, IndexPath /*indexPath*/) {}
    virtual void didDeselectRow(TableView& /*table*/, IndexPath /*indexPath*/) {}
    virtual void accessoryButtonTapped(TableView& /*table*/, IndexPath /*indexPath*/) {}
    virtual TableViewCellEditingStyle editingStyleForRow(TableView& /*table*/, IndexPath /*indexPath*/) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmation(TableView& /*table*/, IndexPath /*indexPath*/) {
        return "Delete";
    }
    virtual void willBeginEditingRow(TableView& /*table*/, IndexPath /*indexPath*/) {}
    virtual void didEndEditingRow(TableView& /*table*/, IndexPath /*indexPath*/) {}
};

} // namespace tendril::platform
