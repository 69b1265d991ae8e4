#pragma once

namespace SQLite {
class Database;
}

namespace store {

// Something kept in the store beside the records that must last exactly as long as they do: a context calls its
// participant inside every save's transaction, after the records have been written, so that a save commits both or
// neither. Failing throws (SQLite::Exception), which fails the whole save.
class SaveParticipant
{
public:
    virtual ~SaveParticipant() = default;

    virtual void writeInSaveTransaction(SQLite::Database& database) = 0;
};

} // namespace store
