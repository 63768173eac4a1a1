// "list": the 29 folders and where each lies here.
#include "cli/command_support.h"

#include "core/system_folders.h"

namespace tarnwick::cli {

int RunList(Context& context, const Arguments& arguments) {
  if (!arguments.operands.empty()) return UsageError(context, "list", "takes no operands");
  // --captions prints only the catalogue's captions, one per line, without locating any folder.
  if (arguments.has("--captions")) {
    for (const CatalogueEntry& entry : FolderCatalogue) context.out << entry.Caption << '\n';
    return ExitSuccess;
  }
  ComputerInfo computerInfo(context.platform);
  std::vector<TableRow> rows;
  std::vector<JsonFolder> folders;
  for (const CatalogueEntry& entry : FolderCatalogue) {
    // An empty location means the folder was not found. The JSON then writes a null location,
    // while the table shows an empty cell.
    std::string location = LocateFolder(computerInfo, entry.Source);
    JsonFolder& folder = folders.emplace_back();
    folder.caption = entry.Caption;
    if (!location.empty()) folder.location = location;
    rows.push_back({std::string(entry.Caption), std::move(location)});
  }
  if (arguments.has("--json"))
    WriteListJson(context.out, folders);
  else
    context.out << FormatTable({"Folder", "Location"}, rows);
  return ExitSuccess;
}

}  // namespace tarnwick::cli
