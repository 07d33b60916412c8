#include "data/DataControl.h"

DataControl::DataControl(QString name) : Name(std::move(name)) {}

void DataControl::Refresh() {
    // A control that was given a recordset works on that recordset's database
    // from then on; its own DatabaseName no longer counts.
    std::shared_ptr<Database> db = db_;
    if (!db) {
        db = Database::open(DatabaseName,
                            Exclusive ? Database::Access::Exclusive : Database::Access::Shared);
    }
    rs_ = db->OpenRecordset(RecordSource,
                            ReadOnly ? Recordset::Access::ReadOnly : Recordset::Access::ReadWrite);
}

std::shared_ptr<Recordset> DataControl::recordset() const {
    return rs_;
}

void DataControl::setRecordset(std::shared_ptr<Recordset> rs) {
    rs_ = std::move(rs);
    db_ = rs_ ? rs_->database() : nullptr;
}
