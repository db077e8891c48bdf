#include "module_ports.h"

#include <cstddef>
#include <iterator>

namespace quillmere {
namespace {

using ConnectorRow = Connector;

#include "module_ports_table.inc"

// Where each type's inputs and outputs begin among the rows, and how many there are: a
// cable line is looked up for each of its ends, so this is a place found, not a search.
struct Span {
  std::uint16_t first = 0;
  std::uint16_t count = 0;
};
constexpr std::size_t kTypes = 256;

struct Index {
  Span spans[kTypes][2];
  Index() {
    for (std::size_t r = std::size(kConnectorRows); r-- > 0;) {
      const Connector& row = kConnectorRows[r];
      Span& span = spans[row.type][row.output ? 1 : 0];
      span.first = static_cast<std::uint16_t>(r);
      ++span.count;
    }
  }
};

}  // namespace

const Connector* FindConnector(std::uint16_t type, bool output, int number) {
  static const Index index;
  if (type >= kTypes || number < 0) return nullptr;
  const Span span = index.spans[type][output ? 1 : 0];
  // The rows of one type and direction stand together, numbered from 0.
  return number < span.count ? &kConnectorRows[span.first + number] : nullptr;
}

}  // namespace quillmere
