#pragma once

class Database;

// All or nothing for a run of writes through any recordsets of one database:
// the checkout writes its totals into every line of an order this way. It begins
// at once, holding the write lock; unless commit() ran, the destructor rolls back,
// so an exception between leaves nothing stored and no recordset showing it.
class Transaction {
public:
    explicit Transaction(Database& db);  // throws DbError
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Stores everything written since the start. Throws DbError; the destructor
    // then rolls back what is left.
    void commit();

private:
    Database& db_;
    bool open_ = true;
};
