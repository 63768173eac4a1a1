#include "ui/middle_cut.h"

#include <vector>

namespace tarnwick::ui {

std::string CutInTheMiddle(std::string_view text, int width,
                           const std::function<int(std::string_view)>& widthOf) {
  if (widthOf(text) <= width) return std::string(text);
  // Where each character starts, so that no character is cut in two.
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) starts.push_back(at);
  const std::size_t count = starts.size();
  if (count == 0) return std::string(text);
  const auto kept = [&](std::size_t characters) {
    const std::size_t head = characters / 2;
    const std::size_t tail = characters - head;
    std::string cut(text.substr(0, head < count ? starts[head] : text.size()));
    cut += MiddleCutMark;
    cut += text.substr(tail == 0 ? text.size() : starts[count - tail]);
    return cut;
  };
  // The most characters that fit; a text's width grows with its characters.
  std::size_t low = 0, high = count - 1;
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (widthOf(kept(middle)) <= width)
      low = middle;
    else
      high = middle - 1;
  }
  return kept(low);
}

}  // namespace tarnwick::ui
