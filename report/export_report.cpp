#include "core/size_text.h"
#include "report/footer_text.h"
#include "report/report.h"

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
  footerLine(kComputerLine, subject.computerName());
  footerLine(kTotalLine, SizeToText(subject.totalSize, subject.settings.decimalSeparator));
  footerLine(kGeneratedLine, DateTimeText(platform, platform.localTime(), subject.settings));
  AppendLine(text, CreditLine());
  AppendLine(text, kFooterAsterisks);
  return text;
}

void ExportReportTo(platform::Platform& platform, const std::string& reportPath,
                    const ReportSubject& subject) {
  const std::string text = ReportText(platform, subject);
  // Set whether or not the report can be written, as the window has always done.
  subject.setStatus("Data Exported to: " + reportPath);
  WriteReportFile(platform, reportPath, BackupPath(platform, reportPath), text, subject.mayReplace);
}

ReportSubject ListSubject(FolderList& list, ComputerInfo& computerInfo) {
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
