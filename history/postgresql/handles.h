// Owners of libpq's handles and a connection that runs parameterised statements only: no value
// is ever pasted into SQL text. Every result is checked, and a failure is told naming the server.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::history::postgresql {

struct Finish {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
using ConnectionHandle = std::unique_ptr<PGconn, Finish>;

struct Clear {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, Clear>;

// A statement's parameters, in text form; nothing for NULL.
using Parameters = std::vector<std::optional<std::string>>;

// The text PostgreSQL takes: a database of encoding UTF8 refuses bytes that are not UTF-8, which
// a Linux path may hold; each such byte becomes U+FFFD, as the JSON documents write it.
std::string Utf8Text(std::string_view text);

// A parameter of type text[] holding `items`.
std::string TextArray(const std::vector<std::string>& items);
// A parameter of type bigint[].
std::string IntegerArray(const std::vector<std::int64_t>& items);

class Connection {
 public:
  // Connects by a libpq connection URI or string. On failure `error` says why, naming the server
  // but never the password.
  static std::unique_ptr<Connection> Open(const std::string& address, std::string& error);

  // The server as messages name it: "the PostgreSQL server /run/postgresql:5432, database fleet".
  const std::string& name() const { return name_; }

  // Runs one statement; the result of a statement that succeeded, else null with `error` set.
  Result run(std::string_view sql, const Parameters& parameters, std::string& error);
  // The same for a statement prepared once under `statement`.
  Result runPrepared(const std::string& statement, const Parameters& parameters,
                     std::string& error);
  bool prepare(const std::string& statement, std::string_view sql, std::string& error);
  // Sends `rows` (COPY's text format, CopyRow) to a COPY ... FROM STDIN statement; false with
  // `error` set when the server refuses them.
  bool copyIn(std::string_view sql, const std::string& rows, std::string& error);

  PGconn* handle() { return connection_.get(); }

 private:
  Connection(ConnectionHandle connection, std::string name)
      : connection_(std::move(connection)), name_(std::move(name)) {}
  Result checked(PGresult* result, std::string& error, ExecStatusType expected = PGRES_COMMAND_OK);

  ConnectionHandle connection_;
  std::string name_;
};

// Appends one row of COPY's text format: the fields tab apart, each text made UTF-8 and its
// backslashes, tabs and line breaks escaped.
class CopyRow {
 public:
  explicit CopyRow(std::string& rows) : rows_(rows) {}
  ~CopyRow() { rows_ += '\n'; }
  CopyRow& text(std::string_view value);
  CopyRow& integer(std::int64_t value);

 private:
  void separate() {
    if (!first_) rows_ += '\t';
    first_ = false;
  }
  std::string& rows_;
  bool first_ = true;
};

// A column's value: text, and a whole number (0 for NULL or a value of another shape).
std::string Text(const PGresult* result, int row, int column);
std::int64_t Integer(const PGresult* result, int row, int column);
bool IsNull(const PGresult* result, int row, int column);

}  // namespace tarnwick::history::postgresql
