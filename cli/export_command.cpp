// "export": the survey, then the report beside the program, as the window's Export writes it.
#include "cli/command_support.h"

namespace tarnwick::cli {

int RunExport(Context& context, const Arguments& arguments) {
  Survey survey(context.platform);
  if (const std::optional<int> usage = RunNamedSurvey(context, arguments, "export", survey))
    return *usage;
  TellLeftOut(context, survey.json.report);
  if (!survey.finished) {
    context.err << context.program << StoppedMessage(survey) << "; no report written\n";
    return ExitStopped;
  }
  const int status = ExportSurvey(context, survey, ReportPath(context.platform));
  if (status == ExitSuccess) context.out << survey.list.statusText() << "\n";
  return status;
}

}  // namespace tarnwick::cli
