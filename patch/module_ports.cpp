#include "module_ports.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace quillmere {
namespace {

using ConnectorRow = Connector;

#include "module_ports_table.inc"

// The table's rows come by type, inputs before outputs, then by number.
bool Before(const Connector& row, std::uint16_t type, bool output, int number) {
  return std::make_tuple(row.type, row.output, int{row.number}) <
         std::make_tuple(type, output, number);
}

}  // namespace

const Connector* FindConnector(std::uint16_t type, bool output, int number) {
  const Connector* row =
      std::lower_bound(std::begin(kConnectorRows), std::end(kConnectorRows), 0,
                       [&](const Connector& r, int) { return Before(r, type, output, number); });
  if (row == std::end(kConnectorRows) || row->type != type || row->output != output ||
      row->number != number) {
    return nullptr;
  }
  return row;
}

}  // namespace quillmere
