// The commands' help table and the dispatch from a command's name to its runner.
#include "cli/command_support.h"
#include "cli/history_support.h"

namespace tarnwick::cli {

namespace {

using Runner = int (*)(Context&, const Arguments&);

// Pairs each command's syntax with the function that runs it, so the help texts and the dispatch
// both come from one row.
struct Command {
  CommandSyntax syntax;
  // Receives the context and the parsed arguments and returns the exit status.
  Runner run;
};

// Built once, on the first call, as a function-local static whose initialisation C++ makes
// thread-safe. The rows' string_views point at literals that last as long as the program. The
// order of the rows is the order of the overview help and the order that the dispatch searches.
// Option entries named without braces are OptionSyntax values shared by several commands.
const std::vector<Command>& CommandTable() {
  static const std::vector<Command> table{
      {{"list",
        "",
        "List the 29 special folders and where each lies on this computer.",
        "One line per folder, in catalogue order; the location is empty where the system has no\n"
        "such folder.",
        {{"--captions", "", "print only the folders' names, one per line (for completion)"},
         {"--json", "", "print one JSON document: each folder's caption and location (or null)"}}},
       RunList},
      {{"survey",
        "[--all | FOLDER...]",
        "Measure the named folders (or all) and print their sizes.",
        "FOLDER is a folder's name as \"list\" shows it, in any case, such as \"Temp\" or\n"
        "\"common files\". Prints Folder, Location and Size of each folder asked for, then the\n"
        "total. A folder that does not exist on this computer is listed without location and "
        "size.\n"
        "With --compare, a last column tells each folder's change since an earlier survey, saved\n"
        "with --json or as a CSV report (or its .bak): \"+1.5 GB\", \"-340 KB\", \"new\", "
        "\"gone\",\n"
        "or \"moved\" when its location changed. A report holds rounded size texts, so changes\n"
        "against one are approximate, and the column says so. With --since, the change is\n"
        "counted exactly from the history store: against each folder's latest survey at or\n"
        "before then, measured the same way on this computer.\n"
        "A finished survey is recorded in the history store (see \"history\") unless\n"
        "--no-history is given or TARNWICK_HISTORY is \"off\".",
        {{"--all", "", "survey every folder"},
         {"--json", "", "print one JSON document instead of the table (schema in the README)"},
         {"--line", "",
          "print the survey as one JSON line of at most 2,048 bytes, for a fleet's collector"},
         {"--csv", "FILE",
          "also write the CSV report to FILE (a report's place only; \"-\": standard output)"},
         {"--compare", "FILE", "add each folder's change since the survey saved in FILE"},
         {"--since", "last|SPAN|DATE",
          "add each folder's change since the last recorded survey, or the one at or before a\n"
          "span ago (7d, 4w, 3m, 1y) or a date (2026-12-01, UTC)"},
         NoHistoryOption,
         DiskUsageOption,
         CountLinksOnceOption,
         CountsOption,
         TopOption,
         ThreadsOption,
         ErrorsOption}},
       RunSurvey},
      {{"export",
        "[--all | FOLDER...]",
        "Survey the named folders (or all) and write the CSV report beside the program.",
        "Surveys as \"survey\" does, then writes the report as \"Export\" does in the window:\n"
        "beside this program, named after it with \".csv\", the previous report kept with\n"
        "\".bak\". Prints where the report went. A report that could not be written whole is\n"
        "told on standard error with the window's message, and the exit status is 1. The survey\n"
        "is recorded in the history store as \"survey\" records it.",
        {{"--all", "", "survey every folder"}, NoHistoryOption, ThreadsOption, ErrorsOption}},
       RunExport},
      {{"size",
        "[--bytes] DIR...",
        "Print the size of each directory tree, as du -sb would.",
        "Counts the logical length of every entry that is not a directory, symbolic links with\n"
        "their own length and never followed, each name of a file of several hard links as a file\n"
        "of its own (unless --count-links-once). One line per directory: the size, a tab, the\n"
        "path; with --counts the size, the number of files, of directories, and the path, tab\n"
        "apart.",
        {{"--bytes", "", "print the exact byte count instead of the size text"},
         {"--json", "", "print one JSON document instead of the lines (schema in the README)"},
         DiskUsageOption,
         CountLinksOnceOption,
         CountsOption,
         TopOption,
         ThreadsOption,
         ErrorsOption}},
       RunSize},
      {{"history",
        "[FOLDER...]",
        "Show each folder's size at every recorded survey, or what grew inside one.",
        "Every finished \"survey\" and \"export\", and every \"Get Data\" of the window, is\n"
        "recorded in the history store: $XDG_DATA_HOME/tarnwick/history.sqlite3\n"
        "(~/.local/share/...) or %LOCALAPPDATA%\\Tarnwick\\history.sqlite3; TARNWICK_HISTORY\n"
        "names another file, or \"off\". Lists, for the folders named (or every folder recorded),\n"
        "this computer's surveys in the period with each one's change from the one before, and\n"
        "the change over the period. Times are UTC. With --grew, the directories inside the\n"
        "folder whose size changed most between its last two surveys, or since the start of the\n"
        "period; a directory under a thousandth of its folder is not recorded: it is shown as\n"
        "\"under\" that share and counts as nothing. A store that cannot be read is told on "
        "standard error, and the\n"
        "exit status is 2.",
        {{"--since", "SPAN|DATE", "only the surveys since a span ago (7d, 4w, 3m, 1y) or a date"},
         {"--grew", "", "list the directories inside FOLDER that changed most"},
         {"--json", "", "print one JSON document instead of the table (schema in the README)"},
         {"--disk-usage", "", "the surveys that counted the space allocated on disk"},
         {"--count-links-once", "", "the surveys that counted a file of several hard links once"}}},
       RunHistory},
      {{"map",
        "DIR [--size WxH] [--png FILE] [--json]",
        "Draw the map of a directory tree: what takes its space, nested.",
        "Measures DIR and lays its tree out as the window's \"Map...\" does: each directory a\n"
        "rectangle split among its subdirectories, its largest files and one tile for the rest\n"
        "of its files, every tile's area in proportion to its size; tiles too small to see are\n"
        "one tile. Without --png or --json prints the tiles of DIR itself.\n"
        "--png writes the picture, coloured by kind of file. FILE is replaced only when it is a\n"
        "picture this command wrote, and never written through a link.",
        {{"--size", "WxH", "the picture's size in pixels (default 1280x800)"},
         {"--png", "FILE", "write the picture to FILE"},
         {"--json", "",
          "print the tiles as JSON: path, name, kind, bytes, x, y, w, h and depth of each"}}},
       RunMap},
      {{"fleet",
        "[import FILE|DIR...]",
        "Show the fleet's computers side by side; \"import\" loads their surveys.",
        "\"fleet import\" loads into the history store (TARNWICK_HISTORY: a file, or a\n"
        "postgresql:// connection URI) the surveys gathered from many computers: files of lines\n"
        "printed by \"survey --line\" (other lines of a log among them), \"survey --json\"\n"
        "documents and CSV reports, and every file inside a folder given. A survey loaded again\n"
        "counts once. What cannot be read is told with its file and line and left out; the exit\n"
        "status is then 1.\n"
        "\"fleet\" prints one row per computer: each folder's size at its latest survey and its\n"
        "change over the period, and when it was last heard from; then per folder the median,\n"
        "90th percentile and largest across the computers and who grew most, the computers that\n"
        "grew most, and those not heard from in the period.",
        {{"--since", "SPAN", "the period: 7d, 4w, 3m, 1y or a date (default: 30d)"},
         {"--folder", "CAPTION", "show that folder alone"},
         {"--json", "", "print one JSON document instead of the table (schema in the README)"},
         {"--csv", "", "print the computers' rows as CSV with exact byte counts"},
         {"--disk-usage", "", "the surveys that counted the space allocated (--disk-usage)"},
         {"--count-links-once", "", "the surveys that counted hard links once"},
         {"--date-format", "PATTERN",
          "import: the reports' short date pattern (such as dd.MM.yyyy), when it is not this "
          "system's"}}},
       RunFleet},
  };
  return table;
}

}  // namespace

// Copies only the syntax of each row, because ParseArguments and the help functions take a vector
// of CommandSyntax. It is static because Arguments::command points into it, so it must outlive
// every parse; it is made once.
const std::vector<CommandSyntax>& Commands() {
  static const std::vector<CommandSyntax> syntaxes = [] {
    std::vector<CommandSyntax> result;
    for (const Command& command : CommandTable()) result.push_back(command.syntax);
    return result;
  }();
  return syntaxes;
}

// Rewrites "/?", parses, and then in turn: a usage error goes to standard error with ExitUsage,
// help goes to standard output with ExitSuccess, and anything else runs the command's function.
int Run(Context& context, const std::vector<std::string>& given) {
  // "/?" asks for help as Windows programs take it. No Windows name holds a "?", so there it is
  // help wherever it stands; elsewhere only in the command's place, where no path is expected.
  std::vector<std::string> args = given;
  // A backslash delimiter in the platform's path style is what marks Windows here.
  const bool windows = context.platform.pathStyle().delimiter == '\\';
  // On Linux, "tarnwick /?" becomes "tarnwick --help", but "tarnwick size /?" keeps "/?" as a
  // directory to measure; on Windows both become help, the second as the size command's help.
  for (std::size_t i = 0; i < args.size(); ++i)
    if (args[i] == "/?" && (windows || i == 0)) args[i] = "--help";
  const std::vector<CommandSyntax>& syntaxes = Commands();
  ParseResult parsed = ParseArguments(syntaxes, args);
  const Arguments& arguments = parsed.arguments;
  // Empty when parsing failed before a command was found, or when only help was asked for;
  // UsageError then prints no command name.
  const std::string_view commandName =
      arguments.command ? arguments.command->name : std::string_view();
  if (!parsed.error.empty()) {
    // Nothing at all on the command line prints the whole overview to standard error with the
    // usage status, rather than the bare "no command given".
    if (args.empty()) {
      context.err << OverviewHelp(context.program, syntaxes);
      return ExitUsage;
    }
    return UsageError(context, commandName, parsed.error);
  }
  // Help goes to standard output and succeeds, with the one command's help when a command was
  // named and the overview otherwise.
  if (arguments.help) {
    context.out << (arguments.command ? CommandHelp(context.program, *arguments.command)
                                      : OverviewHelp(context.program, syntaxes));
    return ExitSuccess;
  }
  // Names are matched against the same table that Commands() was copied from, so a command the
  // parser accepted finds its runner here.
  for (const Command& command : CommandTable())
    if (command.syntax.name == commandName) return command.run(context, arguments);
  // Reached only when the parsed name matches no row of the table.
  return UsageError(context, "", "unknown command");
}

}  // namespace tarnwick::cli
