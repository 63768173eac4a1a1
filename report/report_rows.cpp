/*
 * Builds a report's row section: each folder row becomes its caption, then its sub-items, written
 * by CommaText as one line ended by CR LF.
 */
#include "report/report.h"

namespace tarnwick {

std::string ReportRowSection(const platform::Platform& platform,
                             const std::vector<FolderRow>& rows) {
  std::string section;
  std::vector<std::string> fields;
  for (const FolderRow& row : rows) {
    fields.assign(1, row.Caption);
    fields.insert(fields.end(), row.SubItems.begin(), row.SubItems.end());
    section += CommaText(platform, fields);
    section += "\r\n";
  }
  return section;
}

}  // namespace tarnwick
