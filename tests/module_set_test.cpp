/*
 * Checks the built-in names of module types, parameters and connectors, and the wording of knob,
 * morph, controller and section numbers. Two tests compare fixed inputs with expected text; the
 * other two read the module set's tab-separated files through Rows and look up each row in the
 * program's own tables. QUILLMERE_MODULE_SET has to give the folder of those files.
 */
#include "module_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "module_ports.h"

namespace quillmere {
namespace {

// The rows of one of the module set's files, each split at its tabs; the header left out.
std::vector<std::vector<std::string>> Rows(const std::string& file) {
  std::ifstream in(std::string(QUILLMERE_MODULE_SET) + "/" + file);
  // A file that does not open fails here but still returns no rows, so callers check the row count
  // before their loops.
  EXPECT_TRUE(in) << file;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    // An empty field between two tabs is kept, but a tab at the very end adds none; the callers'
    // size checks notice a row cut short.
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// A type or parameter without a name falls back to its number, as "6" or "parameter 7". Type 17
// has 36 parameters, so indices 22 to 35 need names although a map addresses none past 21.
TEST(ModuleSetTest, NamesTypesAndParameters) {
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } kCases[] = {
      {"known type", ModuleTypeName(92), "FilterF"},
      {"a number between known types", ModuleTypeName(6), "6"},
      {"past the last type", ModuleTypeName(200), "200"},
      {"no type", ModuleTypeName(255), "255"},
      {"first parameter", ParameterLabel(92, 0), "frequency"},
      {"last parameter", ParameterLabel(92, 6), "bypass"},
      {"past the last parameter", ParameterLabel(92, 7), "parameter 7"},
      {"past the last a map addresses", ParameterLabel(92, 21), "parameter 21"},
      {"a type without parameters", ParameterLabel(1, 0), "parameter 0"},
      {"an unknown type", ParameterLabel(200, 3), "parameter 3"},
      {"beyond 22 parameters", ParameterLabel(17, 35), "seq 2, step 16"},
      {"past the last of 36", ParameterLabel(17, 36), "parameter 36"},
      {"beyond 22 in another type", ParameterLabel(106, 23), "osc6 mute"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, c.text);
  }
}

// Numbers with a player's name count from one, and the rest repeat the raw index in lower case.
// Index 17 is "Knob 18" and index 18 is "knob 18", so the capital alone tells them apart.
// Controller numbers are not shifted.
TEST(ModuleSetTest, SaysNumbersInAPlayersWords) {
  const struct {
    std::string text;
    std::string expected;
  } kCases[] = {
      {KnobWords(0), "Knob 1"},
      {KnobWords(7), "Knob 8"},
      {KnobWords(17), "Knob 18"},
      {KnobWords(18), "knob 18"},
      {KnobWords(19), "Pedal"},
      {KnobWords(20), "After touch"},
      {KnobWords(21), "knob 21"},
      {KnobWords(22), "On/off switch"},
      {KnobWords(23), "knob 23"},
      {KnobWords(254), "knob 254"},
      {KnobWords(-1), "knob -1"},
      {MorphWords(0), "Morph 1"},
      {MorphWords(1), "Morph 2"},
      {MorphWords(2), "Morph 3"},
      {MorphWords(3), "Morph 4"},
      {MorphWords(4), "morph 4"},
      {ControllerWords(0), "CC 0"},
      {ControllerWords(74), "CC 74"},
      {ControllerWords(127), "CC 127"},
      {SectionWords(0), "common"},
      {SectionWords(1), "poly"},
      {SectionWords(2), "section 2"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.expected, c.text);
}

// The table built into the program holds every row of the two files, exactly.
TEST(ModuleSetTest, HoldsEveryRowOfItsFiles) {
  const auto types = Rows("module-types.tsv");
  // The fixed count catches a file that lost rows, which the loop below could not notice.
  EXPECT_EQ(109u, types.size());
  for (const auto& row : types) {
    // The size is asserted before the fields are indexed, as a short row would be read past its
    // end.
    ASSERT_EQ(2u, row.size());
    EXPECT_EQ(row[1], ModuleTypeName(std::stoi(row[0])));
  }
  const auto parameters = Rows("module-parameters.tsv");
  ASSERT_FALSE(parameters.empty());
  for (const auto& row : parameters) {
    ASSERT_EQ(3u, row.size());
    EXPECT_EQ(row[2], ParameterLabel(std::stoi(row[0]), std::stoi(row[1])));
  }
}

// Every connector of the file is found as a cable line names it; one past a type's last is not.
TEST(ModuleSetTest, FindsEveryConnectorOfItsFile) {
  const auto rows = Rows("module-ports.tsv");
  ASSERT_EQ(rows.size(), 382u);
  // The order must follow the values of the connector's signal, which is used as the index below;
  // a further signal needs its word added here.
  const char* const kSignals[] = {"audio", "control", "logic", "slave"};
  for (const auto& row : rows) {
    SCOPED_TRACE(row[0] + " " + row[1] + " " + row[2]);
    const auto type = static_cast<std::uint16_t>(std::stoi(row[0]));
    // The columns are type, direction, number, name and signal. Any direction but "out" is looked
    // up as an input.
    const Connector* connector = FindConnector(type, row[1] == "out", std::stoi(row[2]));
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(connector->name, row[3]);
    EXPECT_EQ(kSignals[static_cast<int>(connector->signal)], row[4]);
  }
  // Connector numbers start at 0, so input 3 and output 1 are the first ones FilterF lacks.
  EXPECT_EQ(FindConnector(92, false, 3), nullptr);  // FilterF has three inputs
  EXPECT_EQ(FindConnector(92, true, 1), nullptr);
  EXPECT_EQ(FindConnector(6, false, 0), nullptr);  // no such type
}

}  // namespace
}  // namespace quillmere
