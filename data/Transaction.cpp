#include "data/Transaction.h"

#include "data/Database.h"
#include "data/DbError.h"

Transaction::Transaction(Database& db) : db_(db) {
    db_.BeginTrans();
}

Transaction::~Transaction() {
    if (!open_) {
        return;
    }
    try {
        db_.Rollback();
    } catch (const DbError&) {
        // Rollback counted itself before it failed, so no cache trusts what it read;
        // a destructor has nobody to tell more.
    }
}

void Transaction::commit() {
    db_.CommitTrans();
    open_ = false;
}
