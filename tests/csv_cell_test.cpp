// A CSV cell is what a spreadsheet reads back as the same text, never as a formula.
#include "csv_cell.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(CsvCellTest, QuotesWhatWouldSplitACellAndGuardsWhatWouldStartAFormula) {
  const struct {
    const char* field;
    const char* cell;
  } cases[] = {
      {"FilterF frequency", "FilterF frequency"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"=SUM(A1)", "'=SUM(A1)"},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@cmd", "'@cmd"},
      {"\tx", "'\tx"},
      {"\rx", "\"'\rx\""},
      {"=a,b", "\"'=a,b\""},
      {"a=b", "a=b"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.cell, CsvCell(c.field)) << c.field;
}

TEST(CsvCellTest, ALineEndsCrLf) {
  std::string out;
  AppendCsvLine({"CC 74", "-", "x,y"}, &out);
  EXPECT_EQ("CC 74,'-,\"x,y\"\r\n", out);
}

}  // namespace
}  // namespace quillmere
