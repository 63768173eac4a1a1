/*
 * Writes the command line's JSON documents by streaming text straight to an output stream, with no
 * tree built first. Every text passes through JsonString, which makes it well-formed UTF-8 and
 * escapes it. A location that would lose bytes there is also written as hex by HexBytes, which
 * BytesFromHex reverses when a document is read back. The survey and size writers emit one object
 * per folder, then share WriteSummary for the totals, the left-out counts and the flags. Change
 * members appear only when the document names a compare file or a since time, and largest members
 * only with top.
 */
#include "cli/json.h"

#include <cstdio>

#include "core/utf8.h"
#include "platform/utf8.h"

namespace tarnwick::cli {

// Walks one sequence at a time and fails at the first position where Utf8SequenceLength gives 0;
// an empty text counts as UTF-8.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Each byte becomes its high nibble and then its low nibble, so byte 0xC3 gives "c3". The result
// is always twice the input's length, and an empty input gives an empty string.
std::string HexBytes(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += digits[byte >> 4];
    hex += digits[byte & 0xF];
  }
  return hex;
}

// Reverses HexBytes and also accepts upper-case digits: "C3" gives 12 * 16 + 3 = 195, one byte. An
// odd length or any character that is not a hex digit gives nothing, never a partial result.
std::optional<std::string> BytesFromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  const auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = value(hex[i]);
    const int low = value(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

namespace {

// New and Gone changes write null bytes. Other changes write the count with a leading minus when
// it shrank, so 2048 bytes shrunk gives -2048, since the count itself is unsigned.
void WriteChange(std::ostream& out, const FolderChange& change) {
  out << "\"change\": {\"state\": " << JsonString(ChangeStateName(change.state)) << ", \"bytes\": ";
  if (change.state == ChangeState::New || change.state == ChangeState::Gone)
    out << "null";
  else
    out << (change.shrank ? "-" : "") << change.bytes;
  out << ", \"size\": " << JsonString(change.text) << "}";
}

// The members every folder or directory has after its location or path.
void WriteMeasure(std::ostream& out, const JsonFolder& folder) {
  // Starts with a comma, so the caller must already have written the location or path member.
  out << ", \"bytes\": " << folder.bytes << ", \"size\": " << JsonString(folder.size)
      << ", \"files\": " << folder.files << ", \"directories\": " << folder.directories
      << ", \"online_only_bytes\": " << folder.onlineOnlyBytes;
}

// The separator is empty before the first item and ", " after it, so no trailing comma is written;
// no items gives [].
void WriteItems(std::ostream& out, const char* name, const std::vector<JsonItem>& items) {
  out << JsonString(name) << ": [";
  const char* separator = "";
  for (const JsonItem& item : items) {
    out << separator << "{\"path\": " << JsonString(item.path) << ", \"bytes\": " << item.bytes
        << ", \"size\": " << JsonString(item.size) << "}";
    separator = ", ";
  }
  out << "]";
}

// Without top the member is left out entirely. With top it is null for a folder that has no
// largest lists, so every folder then carries the key.
void WriteLargest(std::ostream& out, const JsonDocument& document, const JsonFolder& folder) {
  if (!document.top) return;
  out << ", \"largest\": ";
  if (!folder.largest) {
    out << "null";
    return;
  }
  out << "{";
  WriteItems(out, "directories", folder.largest->directories);
  out << ", ";
  WriteItems(out, "files", folder.largest->files);
  out << "}";
}

void WriteSummary(std::ostream& out, const JsonDocument& document, bool survey) {
  out << "  \"total\": {\"bytes\": " << document.totalBytes
      << ", \"size\": " << JsonString(document.totalSize) << ", \"files\": " << document.totalFiles
      << ", \"directories\": " << document.totalDirectories
      << ", \"online_only_bytes\": " << document.totalOnlineOnlyBytes;
  // Uses the same test as each folder's change member in WriteSurveyJson, so the total and the
  // folders agree on whether changes are present.
  if (document.compareFile || document.compareSince) {
    out << ", ";
    WriteChange(out, document.totalChange);
  }
  out << "},\n"
      << "  \"not_counted\": {\"unreadable_directories\": " << document.report.unreadableDirectories
      << ", \"pseudo_file_systems\": " << document.report.pseudoFileSystems
      << ", \"loops\": " << document.report.loops
      << ", \"changed_directories\": " << document.report.changedDirectories
      << ", \"vanished_entries\": " << document.report.vanishedEntries << "},\n"
      << "  \"stopped\": " << (document.report.stopped ? "true" : "false") << ",\n"
      << "  \"disk_usage\": " << (document.diskUsage ? "true" : "false") << ",\n"
      << "  \"count_links_once\": " << (document.countLinksOnce ? "true" : "false");
  // Only survey documents name the computer, the time and the program version; size documents
  // measure paths.
  if (survey)
    out << ",\n  \"computer\": " << JsonString(document.computer)
        << ",\n  \"time\": " << JsonString(document.time)
        << ",\n  \"program_version\": " << JsonString(document.programVersion);
  // A since time takes precedence when both are set, and its approximate is always false. Only a
  // compare file reports compareApproximate.
  if (document.compareSince)
    out << ",\n  \"compare\": {\"since\": " << JsonString(*document.compareSince)
        << ", \"approximate\": false}";
  else if (document.compareFile)
    out << ",\n  \"compare\": {\"file\": " << JsonString(*document.compareFile)
        << ", \"approximate\": " << (document.compareApproximate ? "true" : "false") << "}";
  out << "\n}\n";
}

}  // namespace

std::string JsonString(std::string_view given) {
  // A lone surrogate of a Windows name is one U+FFFD, not three.
  const std::string wellFormed = platform::DisplayUtf8(given);
  const std::string_view text = wellFormed;
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8SequenceLength(text, i);
    // A byte that starts no valid sequence is replaced by U+FFFD and skipped on its own, so two
    // such bytes give two replacement characters.
    if (length == 0) {
      json += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      json += escape;
    } else {
      json.append(text.substr(i, length));
    }
    i += length;
  }
  return json + "\"";
}

void WriteSurveyJson(std::ostream& out, const JsonDocument& document) {
  out << "{\n  \"version\": 1,\n  \"folders\": [";
  // The separator is a newline before the first folder and a comma with a newline after it, so no
  // trailing comma appears. An empty folder list gives an empty bracket pair across two lines.
  const char* separator = "\n";
  for (const JsonFolder& folder : document.folders) {
    out << separator << "    {\"caption\": " << JsonString(folder.caption) << ", \"location\": ";
    // A folder that was not found keeps its caption but writes null for the location and for every
    // measure.
    if (folder.location) {
      out << JsonString(*folder.location);
      // A location that is not UTF-8 loses bytes to U+FFFD above; its exact bytes go beside it,
      // so that a later --compare finds the same folder at the same place.
      if (!IsUtf8(*folder.location))
        out << ", \"location_bytes\": " << JsonString(HexBytes(*folder.location));
      WriteMeasure(out, folder);
    } else {
      out << "null, \"bytes\": null, \"size\": null, \"files\": null, \"directories\": null, "
             "\"online_only_bytes\": null";
    }
    // A folder without a change writes null, so every folder has a change member whenever the
    // document compares.
    if (document.compareFile || document.compareSince) {
      out << ", ";
      if (folder.change)
        WriteChange(out, *folder.change);
      else
        out << "\"change\": null";
    }
    WriteLargest(out, document, folder);
    out << "}";
    separator = ",\n";
  }
  out << "\n  ],\n";
  WriteSummary(out, document, true);
}

void WriteSizeJson(std::ostream& out, const JsonDocument& document) {
  out << "{\n  \"version\": 1,\n  \"directories\": [";
  const char* separator = "\n";
  for (const JsonFolder& folder : document.folders) {
    // Size documents have no captions, and an absent location becomes an empty path.
    out << separator << "    {\"path\": " << JsonString(folder.location.value_or(""));
    WriteMeasure(out, folder);
    WriteLargest(out, document, folder);
    out << "}";
    separator = ",\n";
  }
  out << "\n  ],\n";
  WriteSummary(out, document, false);
}

// Only the caption and location are written; measures, changes and the summary are left out.
void WriteListJson(std::ostream& out, const std::vector<JsonFolder>& folders) {
  out << "{\n  \"version\": 1,\n  \"folders\": [";
  const char* separator = "\n";
  for (const JsonFolder& folder : folders) {
    out << separator << "    {\"caption\": " << JsonString(folder.caption)
        << ", \"location\": " << (folder.location ? JsonString(*folder.location) : "null") << "}";
    separator = ",\n";
  }
  out << "\n  ]\n}\n";
}

}  // namespace tarnwick::cli
