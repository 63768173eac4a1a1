/*
 * Wraps libpq. It opens a connection set to UTF-8, runs statements with text parameters and checks
 * each result, and streams COPY data. It also turns values into text PostgreSQL accepts: valid
 * UTF-8 without NUL bytes, array literals, and escaped COPY fields. Connection::Open builds the
 * server's name once, and checked puts that name in every error. CopyRow appends rows to a buffer
 * that copyIn later sends in one-megabyte pieces.
 */
#include "history/postgresql/handles.h"

#include <algorithm>
#include <charconv>

#include "core/utf8.h"

namespace tarnwick::history::postgresql {

namespace {

// The name is built from libpq's view of the live connection, not from the address, so a password
// written in a URI never reaches a message. For example, host "/run/postgresql", port "5432" and
// database "fleet" give "the PostgreSQL server /run/postgresql:5432, database fleet".
std::string ServerName(PGconn* connection) {
  const char* host = PQhost(connection);
  const char* port = PQport(connection);
  const char* database = PQdb(connection);
  std::string name = "the PostgreSQL server ";
  name += host && *host ? host : "(default)";
  if (port && *port) name += std::string(":") + port;
  if (database && *database) name += std::string(", database ") + database;
  return name;
}

// libpq's message without its final line break.
std::string Message(const char* text) {
  // Trailing newlines and spaces are removed, and a null or blank message becomes "no reason
  // given".
  std::string message = text ? text : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message.empty() ? "no reason given" : message;
}

}  // namespace

// Each NUL is replaced by the three UTF-8 bytes of U+FFFD. The search restarts from the beginning,
// which still ends because the replacement holds no NUL.
std::string Utf8Text(std::string_view text) {
  std::string valid = ValidUtf8(text);
  // PostgreSQL's text holds no NUL either.
  for (std::size_t at; (at = valid.find('\0')) != std::string::npos;)
    valid.replace(at, 1, "\xEF\xBF\xBD");
  return valid;
}

// Every element is quoted, and its quotes and backslashes are escaped, so commas, braces or the
// word NULL inside a path stay plain text. For example, a,b and c"d give {"a,b","c\"d"}, and no
// items give {}.
std::string TextArray(const std::vector<std::string>& items) {
  std::string array = "{";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i != 0) array += ',';
    array += '"';
    for (const char c : Utf8Text(items[i])) {
      if (c == '"' || c == '\\') array += '\\';
      array += c;
    }
    array += '"';
  }
  return array + '}';
}

// Numbers need no quoting, so the elements are joined bare: 1, -2 give {1,-2}.
std::string IntegerArray(const std::vector<std::int64_t>& items) {
  std::string array = "{";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i != 0) array += ',';
    array += std::to_string(items[i]);
  }
  return array + '}';
}

std::unique_ptr<Connection> Connection::Open(const std::string& address, std::string& error) {
  // PQconnectdb returns null only when it cannot allocate. Every other failure comes back as a
  // connection whose status is checked below.
  ConnectionHandle connection(PQconnectdb(address.c_str()));
  if (!connection) {
    error = "the PostgreSQL server could not be reached: out of memory";
    return nullptr;
  }
  std::string name = ServerName(connection.get());
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    error = name + " could not be reached (" + Message(PQerrorMessage(connection.get())) + ")";
    return nullptr;
  }
  // Texts go to and come from the server in UTF-8, whatever the database's own encoding.
  if (PQsetClientEncoding(connection.get(), "UTF8") != 0) {
    error = name + " does not take UTF-8 (" + Message(PQerrorMessage(connection.get())) + ")";
    return nullptr;
  }
  return std::unique_ptr<Connection>(new Connection(std::move(connection), std::move(name)));
}

// Takes ownership of raw at once, so it is cleared on every path. PGRES_TUPLES_OK is accepted
// beside the expected status, so queries and commands share one check. A null result counts as
// fatal and takes its text from the connection. If the connection itself has dropped, that message
// replaces the statement's own.
Result Connection::checked(PGresult* raw, std::string& error, ExecStatusType expected) {
  Result result(raw);
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status == expected || status == PGRES_TUPLES_OK) return result;
  error = name_ + " refused: " +
          Message(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(handle()));
  if (PQstatus(handle()) != CONNECTION_OK)
    error = name_ + " closed the connection (" + Message(PQerrorMessage(handle())) + ")";
  return nullptr;
}

namespace {

// All texts are built before any pointer is taken, because a push_back into texts could move
// earlier strings and leave their c_str pointers dangling. A NULL parameter keeps an empty slot in
// texts so the indexes line up, and it passes nullptr.
struct Values {
  explicit Values(const Parameters& parameters) {
    for (const auto& parameter : parameters) {
      if (parameter)
        texts.push_back(Utf8Text(*parameter));
      else
        texts.emplace_back();
    }
    for (std::size_t i = 0; i < parameters.size(); ++i)
      pointers.push_back(parameters[i] ? texts[i].c_str() : nullptr);
  }
  int count() const { return static_cast<int>(pointers.size()); }
  std::vector<std::string> texts;
  std::vector<const char*> pointers;
};

}  // namespace

Result Connection::run(std::string_view sql, const Parameters& parameters, std::string& error) {
  const Values values(parameters);
  const std::string text(sql);
  // With null types the server infers each parameter's type, and the final 0 asks for results in
  // text form, which Text and Integer read.
  return checked(PQexecParams(handle(), text.c_str(), values.count(), nullptr,
                              values.pointers.data(), nullptr, nullptr, 0),
                 error);
}

Result Connection::runPrepared(const std::string& statement, const Parameters& parameters,
                               std::string& error) {
  const Values values(parameters);
  return checked(PQexecPrepared(handle(), statement.c_str(), values.count(), values.pointers.data(),
                                nullptr, nullptr, 0),
                 error);
}

bool Connection::prepare(const std::string& statement, std::string_view sql, std::string& error) {
  const std::string text(sql);
  return checked(PQprepare(handle(), statement.c_str(), text.c_str(), 0, nullptr), error) !=
         nullptr;
}

bool Connection::copyIn(std::string_view sql, const std::string& rows, std::string& error) {
  // The COPY statement must first answer PGRES_COPY_IN; only then may data be sent.
  if (!checked(PQexec(handle(), std::string(sql).c_str()), error, PGRES_COPY_IN)) return false;
  // Sent in pieces, so that libpq's buffer stays small whatever the batch.
  constexpr std::size_t kPiece = 1 << 20;
  for (std::size_t at = 0; at < rows.size(); at += kPiece) {
    const std::size_t length = std::min(kPiece, rows.size() - at);
    // Sending stops at the first piece libpq does not take. PQputCopyEnd is still called, and the
    // outcome is read from the COPY's result.
    if (PQputCopyData(handle(), rows.data() + at, static_cast<int>(length)) != 1) break;
  }
  PQputCopyEnd(handle(), nullptr);
  // The COPY's own result, then the end of results.
  bool done = checked(PQgetResult(handle()), error) != nullptr;
  while (PGresult* more = PQgetResult(handle())) PQclear(more);
  return done;
}

// Follows COPY's text format: a backslash is doubled, and tab, newline and carriage return become
// \t, \n and \r. A field holding a tab therefore cannot split the row.
CopyRow& CopyRow::text(std::string_view value) {
  separate();
  for (const char c : Utf8Text(value)) {
    switch (c) {
      case '\\':
        rows_ += "\\\\";
        break;
      case '\t':
        rows_ += "\\t";
        break;
      case '\n':
        rows_ += "\\n";
        break;
      case '\r':
        rows_ += "\\r";
        break;
      default:
        rows_ += c;
    }
  }
  return *this;
}

CopyRow& CopyRow::integer(std::int64_t value) {
  separate();
  rows_ += std::to_string(value);
  return *this;
}

// Copies exactly PQgetlength bytes of the value.
std::string Text(const PGresult* result, int row, int column) {
  return std::string(PQgetvalue(result, row, column),
                     static_cast<std::size_t>(PQgetlength(result, row, column)));
}

// When from_chars cannot parse the text, value stays 0; a NULL reads as empty text and so also
// gives 0.
std::int64_t Integer(const PGresult* result, int row, int column) {
  const char* text = PQgetvalue(result, row, column);
  std::int64_t value = 0;
  std::from_chars(text, text + PQgetlength(result, row, column), value);
  return value;
}

bool IsNull(const PGresult* result, int row, int column) {
  return PQgetisnull(result, row, column) != 0;
}

}  // namespace tarnwick::history::postgresql
