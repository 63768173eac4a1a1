// "export": the survey, then the report beside the program, as the window's Export writes it.
#include "cli/command_support.h"
#include "cli/history_support.h"

namespace tarnwick::cli {

int RunExport(Context& context, const Arguments& arguments) {
  Survey survey(context.platform);
  survey.keepsLargeDirectories = WillRecord(context, arguments);
  if (const std::optional<int> usage = RunNamedSurvey(context, arguments, "export", survey))
    return *usage;
  TellLeftOut(context, survey.json.report);
  if (!survey.finished) {
    context.err << context.program << StoppedMessage(survey) << "; no report written\n";
    return ExitStopped;
  }
  const int status = ExportSurvey(context, survey, ReportPath(context.platform));
  if (survey.keepsLargeDirectories) RecordFinishedSurvey(context, survey);
  if (status == ExitSuccess) context.out << survey.list.statusText() << "\n";
  return status;
}

}  // namespace tarnwick::cli
