/*
 * Turns the words after the program name into a command, its options and its operands by matching
 * them against a table of command syntaxes, and writes the help texts from that same table.
 * ParseArguments finds the command by the first word, then reads each later word as an operand or
 * as one of that command's options. It stops at the first usage error, which it leaves in the
 * result's error beside whatever was parsed so far. OverviewHelp and CommandHelp pad their left
 * column to the longest entry so that the descriptions line up. The parsed Arguments points into
 * the table passed in, so that table must outlive it.
 */
#include "cli/arguments.h"

#include <algorithm>

namespace tarnwick::cli {

// A flag that was given yields an empty string, which is not the same as the nullopt returned for
// an option that was not given at all.
std::optional<std::string> Arguments::value(std::string_view option) const {
  auto it = options.find(option);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

ParseResult ParseArguments(const std::vector<CommandSyntax>& commands,
                           const std::vector<std::string>& args) {
  ParseResult result;
  Arguments& parsed = result.arguments;
  // The command stays null here; Run shows the overview for this case instead of this bare
  // message.
  if (args.empty()) {
    result.error = "no command given";
    return result;
  }
  const std::string& first = args.front();
  // Only the first word can ask for help this way: a second word names the command to explain, and
  // any words after it are ignored.
  if (first == "--help" || first == "-h" || first == "help") {
    parsed.help = true;
    if (args.size() > 1) {
      auto it = std::find_if(commands.begin(), commands.end(),
                             [&](const CommandSyntax& c) { return c.name == args[1]; });
      if (it == commands.end()) {
        result.error = "unknown command \"" + args[1] + "\"";
        return result;
      }
      parsed.command = &*it;
    }
    return result;
  }
  // Command names are compared exactly, so "Survey" is not "survey".
  auto command = std::find_if(commands.begin(), commands.end(),
                              [&](const CommandSyntax& c) { return c.name == first; });
  if (command == commands.end()) {
    // A first word beginning with "-" is told as an option, so "--bytes" with no command reads as
    // an unknown option rather than as an unknown command.
    result.error = first.starts_with("-") ? "unknown option \"" + first + "\""
                                          : "unknown command \"" + first + "\"";
    return result;
  }
  parsed.command = &*command;

  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is an operand (a report's "-" means standard output), and so is every word after
    // "--", even one that begins with "-".
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Help after the command only sets the flag; parsing goes on, so a later bad option is still
    // told as an error.
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      continue;
    }
    // For "--top=5", equals is 5, so name is "--top" and the value is "5". Without "=", find
    // returns npos and substr keeps the whole word as the name.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    auto option = std::find_if(command->options.begin(), command->options.end(),
                               [&](const OptionSyntax& o) { return o.name == name; });
    if (option == command->options.end()) {
      result.error = "unknown option \"" + name + "\" for " + std::string(command->name);
      return result;
    }
    std::string value;
    if (option->valueName.empty()) {
      if (equals != std::string::npos) {
        result.error = "option " + name + " takes no value";
        return result;
      }
    } else if (equals != std::string::npos) {
      // "--csv=" gives an empty value here, which the check below refuses.
      value = arg.substr(equals + 1);
    } else if (option->valueName.starts_with("[")) {
      // A value that may be left out is taken from the next word only when that is a number,
      // so that a folder named after the option stays an operand.
      if (i + 1 < args.size() && !args[i + 1].empty() &&
          std::all_of(args[i + 1].begin(), args[i + 1].end(),
                      [](char c) { return c >= '0' && c <= '9'; }))
        value = args[++i];
    } else if (i + 1 < args.size()) {
      // A required value takes the next word whatever it holds, so "--csv -" reads "-" as the
      // value rather than as an operand.
      value = args[++i];
    } else {
      result.error = "option " + name + " needs a value (" + std::string(option->valueName) + ")";
      return result;
    }
    // Refused before any work: an empty value names no file and no count, and of a value given
    // twice one would be dropped without a word.
    if (value.empty() && !option->valueName.empty() && !option->valueName.starts_with("[")) {
      result.error = "option " + name + " needs a value (" + std::string(option->valueName) +
                     "), not the empty text";
      return result;
    }
    // Only options that take a value are refused when given twice; a flag given twice just stores
    // "" again.
    if (!option->valueName.empty() && parsed.options.contains(name)) {
      result.error = "option " + name + " is given twice (\"" + parsed.options[name] + "\" and \"" +
                     value + "\"); give it once";
      return result;
    }
    // A flag is stored as "", and so is an optional value that was left out.
    parsed.options[name] = value;
  }
  return result;
}

namespace {

// For program "tarnwick" and command "size", this gives "  tarnwick size [--bytes] DIR..."; no
// space is appended when the command declares no operands.
std::string UsageLine(std::string_view program, const CommandSyntax& command) {
  std::string line = "  " + std::string(program) + " " + std::string(command.name);
  if (!command.operands.empty()) line.append(1, ' ').append(command.operands);
  return line;
}

}  // namespace

std::string OverviewHelp(std::string_view program, const std::vector<CommandSyntax>& commands) {
  std::string text = "Usage:\n";
  std::size_t width = 0;
  // The width of the longest usage line; each line is padded to that width plus 2, so every
  // summary starts in the same column with at least two spaces before it.
  for (const CommandSyntax& command : commands)
    width = std::max(width, UsageLine(program, command).size());
  for (const CommandSyntax& command : commands) {
    std::string line = UsageLine(program, command);
    line.resize(width + 2, ' ');
    text += line + std::string(command.summary) + "\n";
  }
  text += "\nRun \"" + std::string(program) + " COMMAND --help\" for a command's options.\n";
  text +=
      "Exit status: 0 on success, 1 when a path given is not a directory or the output could\n"
      "not be written, 2 on a usage error.\n";
  return text;
}

// The one command's usage, summary and details, then its options aligned the same way as the
// overview.
std::string CommandHelp(std::string_view program, const CommandSyntax& command) {
  std::string text =
      "Usage:\n" + UsageLine(program, command) + "\n\n" + std::string(command.summary) + "\n";
  if (!command.details.empty()) text += "\n" + std::string(command.details) + "\n";
  std::vector<std::pair<std::string, std::string_view>> lines;
  for (const OptionSyntax& option : command.options) {
    std::string name(option.name);
    // An option with a value shows its value name after it, such as "--csv FILE", and that
    // combined text is what sets the column width.
    if (!option.valueName.empty()) name.append(1, ' ').append(option.valueName);
    lines.emplace_back(name, option.help);
  }
  // Added last for every command, so no command has to declare --help in its own option table; it
  // still counts toward the width.
  lines.emplace_back("--help", "show this help");
  std::size_t width = 0;
  for (const auto& [name, help] : lines) width = std::max(width, name.size());
  text += "\nOptions:\n";
  for (auto& [name, help] : lines) {
    // The name is padded in place, which is why this loop binds the pair without const.
    name.resize(width + 2, ' ');
    text += "  " + name + std::string(help) + "\n";
  }
  return text;
}

}  // namespace tarnwick::cli
