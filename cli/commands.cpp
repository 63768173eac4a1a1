// The commands' help table and the dispatch from a command's name to its runner.
#include "cli/command_support.h"

namespace tarnwick::cli {

namespace {

using Runner = int (*)(Context&, const Arguments&);

struct Command {
  CommandSyntax syntax;
  Runner run;
};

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
        "against one are approximate, and the column says so.",
        {{"--all", "", "survey every folder"},
         {"--json", "", "print one JSON document instead of the table (schema in the README)"},
         {"--line", "",
          "print the survey as one JSON line of at most 2,048 bytes, for a fleet's collector"},
         {"--csv", "FILE",
          "also write the CSV report to FILE (a report's place only; \"-\": standard output)"},
         {"--compare", "FILE", "add each folder's change since the survey saved in FILE"},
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
        "told on standard error with the window's message, and the exit status is 1.",
        {{"--all", "", "survey every folder"}, ThreadsOption, ErrorsOption}},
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
  };
  return table;
}

}  // namespace

const std::vector<CommandSyntax>& Commands() {
  static const std::vector<CommandSyntax> syntaxes = [] {
    std::vector<CommandSyntax> result;
    for (const Command& command : CommandTable()) result.push_back(command.syntax);
    return result;
  }();
  return syntaxes;
}

int Run(Context& context, const std::vector<std::string>& args) {
  const std::vector<CommandSyntax>& syntaxes = Commands();
  ParseResult parsed = ParseArguments(syntaxes, args);
  const Arguments& arguments = parsed.arguments;
  const std::string_view commandName =
      arguments.command ? arguments.command->name : std::string_view();
  if (!parsed.error.empty()) {
    if (args.empty()) {
      context.err << OverviewHelp(context.program, syntaxes);
      return ExitUsage;
    }
    return UsageError(context, commandName, parsed.error);
  }
  if (arguments.help) {
    context.out << (arguments.command ? CommandHelp(context.program, *arguments.command)
                                      : OverviewHelp(context.program, syntaxes));
    return ExitSuccess;
  }
  for (const Command& command : CommandTable())
    if (command.syntax.name == commandName) return command.run(context, arguments);
  return UsageError(context, "", "unknown command");
}

}  // namespace tarnwick::cli
