/*
 * Builds the report text and exports it. ReportText puts the row section first, then a footer
 * framed by asterisk lines, in which each line is a label followed by FooterField of its value,
 * and every line ends in CR LF. ExportReportTo turns that text into the report's bytes, gives them
 * to WriteReportFile with the backup path beside the report, and sets the status line. The
 * FolderList overloads build a ReportSubject from the list and the computer info.
 */
#include "core/size_text.h"
#include "report/footer_text.h"
#include "report/report.h"
#include "report/report_encoding.h"

namespace tarnwick {

namespace {

void AppendLine(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}

}  // namespace

std::string ReportText(platform::Platform& platform, const ReportSubject& subject) {
  std::string text = ReportRowSection(platform, subject.rows);
  const auto footerLine = [&](std::string_view label, const std::string& value) {
    AppendLine(text, std::string(label) + FooterField(platform, value));
  };
  AppendLine(text, kFooterAsterisks);
  // computerName is called only here, at the moment the footer is written.
  footerLine(kComputerLine, subject.computerName());
  footerLine(kTotalLine, SizeToText(subject.totalSize, subject.settings.decimalSeparator));
  footerLine(kGeneratedLine, DateTimeText(platform, platform.localTime(), subject.settings));
  AppendLine(text, CreditLine());
  AppendLine(text, kFooterAsterisks);
  return text;
}

void ExportReportTo(platform::Platform& platform, const std::string& reportPath,
                    const ReportSubject& subject) {
  const std::string bytes = ReportBytes(platform, ReportText(platform, subject));
  // The status line names the report only once it is in place; a failure says so there too,
  // beside the failure's own message.
  try {
    WriteReportFile(platform, reportPath, BackupPath(platform, reportPath), bytes,
                    subject.mayReplace);
  } catch (const IoFailure&) {
    // The failure status is set first; the rethrow still hands the same IoFailure to the caller.
    subject.setStatus(std::string(kExportFailedStatus) + reportPath);
    throw;
  }
  // Reached only when WriteReportFile returned, so this status always names a report that is in
  // place.
  subject.setStatus(std::string(kExportedStatus) + reportPath);
}

ReportSubject ListSubject(FolderList& list, ComputerInfo& computerInfo) {
  // The lambdas capture list and computerInfo by reference, so the subject may be used only while
  // both live. mayReplace is left empty, which lets any regular file be replaced.
  return {
      list.rows(),
      list.TotalSize(),
      list.regionalSettings(),
      [&computerInfo] { return computerInfo.Identification().LocalComputerName(); },
      [&list](const std::string& text) { list.setStatus(text); },
      {},
  };
}

void ExportReportTo(platform::Platform& platform, const std::string& reportPath, FolderList& list,
                    ComputerInfo& computerInfo) {
  ExportReportTo(platform, reportPath, ListSubject(list, computerInfo));
}

void ExportReport(platform::Platform& platform, FolderList& list, ComputerInfo& computerInfo) {
  ExportReportTo(platform, ReportPath(platform), list, computerInfo);
}

}  // namespace tarnwick
