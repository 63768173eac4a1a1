// Owners of SQLite's handles, and a prepared statement that binds its values: no value is ever
// pasted into SQL text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace tarnwick::history::sqlite {

struct CloseDatabase {
  // A connection closed with statements still open is closed when they are; v2 never refuses.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// Byte counts are unsigned, SQL integers signed: counts from 2^63 on are kept as the largest.
inline std::int64_t Stored(std::uint64_t value) {
  constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(value < kLargest ? value : kLargest);
}
inline std::uint64_t Unstored(std::int64_t value) {
  return value < 0 ? 0 : static_cast<std::uint64_t>(value);
}

class Statement {
 public:
  // Prepared once for the life of the connection.
  int prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    statement_.reset(statement);
    return code;
  }

  // Binding fails only on a wrong index or exhausted memory; the first failure is what the next
  // `step` answers.
  Statement& bind(int index, std::int64_t value) {
    keep(sqlite3_bind_int64(statement_.get(), index, value));
    return *this;
  }
  Statement& bind(int index, std::string_view text) {
    keep(sqlite3_bind_text(statement_.get(), index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT));
    return *this;
  }

  // SQLITE_ROW, SQLITE_DONE or the failure.
  int step() {
    if (bindFailure_ != SQLITE_OK) return bindFailure_;
    return sqlite3_step(statement_.get());
  }
  std::int64_t integer(int column) const { return sqlite3_column_int64(statement_.get(), column); }
  std::string text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_.get(), column);
    return bytes ? std::string(
                       reinterpret_cast<const char*>(bytes),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)))
                 : std::string();
  }

  // Ready for the next use: a statement left stepping would hold its read lock.
  void reset() {
    // The code of the last step, which the caller has already had.
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
    bindFailure_ = SQLITE_OK;
  }

 private:
  void keep(int code) {
    if (bindFailure_ == SQLITE_OK) bindFailure_ = code;
  }
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  std::unique_ptr<sqlite3_stmt, Finalize> statement_;
  int bindFailure_ = SQLITE_OK;
};

// Resets the statement when the scope of its use ends, whichever way it ends.
class Using {
 public:
  explicit Using(Statement& statement) : statement_(statement) {}
  ~Using() { statement_.reset(); }
  Using(const Using&) = delete;
  Using& operator=(const Using&) = delete;
  Statement* operator->() { return &statement_; }

 private:
  Statement& statement_;
};

}  // namespace tarnwick::history::sqlite
