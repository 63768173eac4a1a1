// The PNG's data compressed by zlib (Debian's zlib1g-dev), the library PNG's own format is
// defined over.
#include <zlib.h>

#include "cli/png_file.h"

namespace tarnwick::cli {

std::string ZlibStream(std::string_view raw) {
  uLongf length = compressBound(static_cast<uLong>(raw.size()));
  std::string out(length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  out.resize(length);
  return out;
}

}  // namespace tarnwick::cli
