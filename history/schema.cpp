#include "history/schema.h"

namespace tarnwick::history {

namespace {

std::string Fill(std::string text, const SchemaDialect& dialect) {
  for (auto [mark, value] : {std::pair{"{generated id}", dialect.generatedId},
                             std::pair{"{key ordered}", dialect.keyOrdered}})
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
      text.replace(at, std::string_view(mark).size(), value);
  return text;
}

// Version 1. Byte counts are BIGINT: 2^63 - 1 bytes and more are kept as that (eight exbibytes).
// `directories_kept` is 0 once the folder's directories have been thinned away. Times are
// seconds since 1970 UTC, which sort and subtract alike on every engine.
const char* const Version1[] = {
    "CREATE TABLE survey ("
    " id {generated id},"
    " computer TEXT NOT NULL,"
    " user_name TEXT NOT NULL,"
    " version TEXT NOT NULL,"
    " measure TEXT NOT NULL,"
    " time_utc BIGINT NOT NULL)",
    // The history of a computer's folder, and the latest survey at or before a time.
    "CREATE INDEX survey_by_time ON survey (computer, measure, time_utc)",
    "CREATE TABLE folder ("
    " id {generated id},"
    " survey_id BIGINT NOT NULL REFERENCES survey (id) ON DELETE CASCADE,"
    " caption TEXT NOT NULL,"
    " location TEXT NOT NULL,"
    " bytes BIGINT NOT NULL,"
    " files BIGINT NOT NULL,"
    " directories BIGINT NOT NULL,"
    " online_only_bytes BIGINT NOT NULL,"
    " unreadable BIGINT NOT NULL,"
    " directories_kept SMALLINT NOT NULL,"
    " UNIQUE (survey_id, caption))",
    "CREATE TABLE directory ("
    " folder_id BIGINT NOT NULL REFERENCES folder (id) ON DELETE CASCADE,"
    " path TEXT NOT NULL,"
    " bytes BIGINT NOT NULL,"
    " PRIMARY KEY (folder_id, path)){key ordered}",
    "INSERT INTO schema_version (version) VALUES (1)",
};

}  // namespace

std::vector<std::string> MigrationStep(int from, const SchemaDialect& dialect) {
  std::vector<std::string> statements;
  if (from == 0)
    for (const char* statement : Version1) statements.push_back(Fill(statement, dialect));
  return statements;
}

}  // namespace tarnwick::history
