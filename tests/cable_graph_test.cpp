/*
 * Checks how cable lines become links from an output to the inputs it feeds, and which saved
 * setting a module reports. Each test builds a patch file as text, has a Patch read its modules,
 * and then gives both the patch and the same text to a CableGraph. The patch has to be read first,
 * since cables are judged by the modules in their slots. Links are compared as one string, so
 * their order counts too.
 */
#include "cable_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "patch.h"

namespace quillmere {
namespace {

// A poly section of an OscA (1), a FilterF (2), an ADSR-Env (3) and a 2Output (4), with
// `cables` and `parameters` as the sections' lines.
std::string Text(const std::string& cables, const std::string& parameters = "") {
  // The module and parameter dumps open with their section number here, 1 for poly. The cable dump
  // does not, so `cables` has to bring its own.
  return "[Header]\r\nVersion=Nord Modular patch 3.0\r\n[/Header]\r\n"
         "[ModuleDump]\r\n1\r\n1 7 0 0\r\n2 92 0 0\r\n3 20 0 0\r\n4 4 0 0\r\n[/ModuleDump]\r\n"
         "[CableDump]\r\n" +
         cables + "[/CableDump]\r\n[ParameterDump]\r\n1\r\n" + parameters +
         "[/ParameterDump]\r\n[NameDump]\r\n1\r\n[/NameDump]\r\n";
}

// A cable from output 0 of module 1 to input 2 of module 2 is written "1.0>2.2 ", with the space
// after every link.
std::string LinksText(const CableGraph& graph, int section) {
  std::string text;
  for (const CableGraph::Link& link : graph.links(section)) {
    text += std::to_string(link.from) + "." + std::to_string(link.output) + ">" +
            std::to_string(link.to) + "." + std::to_string(link.input) + " ";
  }
  return text;
}

TEST(CableGraphTest, EachInputGetsTheOutputOfItsChain) {
  // In `0 2 2 0 1 0 1` the first field is followed by two ends of module, connector and kind,
  // where 0 is an input and 1 an output: input 2 of module 2, then output 0 of module 1. In the
  // case with an `x`, the well-formed last line would add 3.1>4.0, so its absence shows that
  // reading stops there and does not just skip a line.
  const struct {
    const char* name;
    std::string cables;
    std::string links;  // of the poly section, by the input reached
  } kCases[] = {
      {"output to input", "1\r\n0 2 2 0 1 0 1\r\n", "1.0>2.2 "},
      {"the section number on the first cable's line", "1 0 2 2 0 1 0 1\r\n", "1.0>2.2 "},
      {"input to input: both get the chain's output", "1\r\n0 2 2 0 1 0 1\r\n0 3 0 0 2 2 0\r\n",
       "1.0>2.2 1.0>3.0 "},
      {"a chain joined from its far end",
       "1\r\n0 3 0 0 2 2 0\r\n0 4 0 0 3 0 0\r\n"
       "0 2 2 0 1 0 1\r\n",
       "1.0>2.2 1.0>3.0 1.0>4.0 "},
      {"a loose wire drives nothing", "1\r\n6 3 0 0 2 2 0\r\n", ""},
      {"a module outside the record is skipped", "1\r\n0 200 0 0 1 0 1\r\n0 2 2 0 1 0 1\r\n",
       "1.0>2.2 "},
      {"an empty slot is skipped", "1\r\n0 9 0 0 1 0 1\r\n0 2 2 0 1 0 1\r\n", "1.0>2.2 "},
      {"a connector the type lacks is skipped", "1\r\n0 2 7 0 1 0 1\r\n0 2 2 0 1 0 1\r\n",
       "1.0>2.2 "},
      {"an end of a third kind is skipped", "1\r\n0 2 2 0 1 0 2\r\n0 3 0 0 1 0 1\r\n", "1.0>3.0 "},
      {"a line that cannot be read ends the section",
       "1\r\n0 2 2 0 1 0 1\r\n0 3 x 0 1 0 1\r\n0 4 0 0 3 1 1\r\n", "1.0>2.2 "},
      {"a short last line ends the section", "1\r\n0 2 2 0 1 0 1\r\n0 3 0 0\r\n", "1.0>2.2 "},
      {"the common section's cables stay there", "0\r\n0 2 2 0 1 0 1\r\n", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string text = Text(c.cables);
    Patch patch;
    patch.ReadModulesText(text);
    EXPECT_EQ(LinksText(CableGraph(patch, text), 1), c.links);
  }
}

TEST(CableGraphTest, BothSectionsAndWhichModulesHaveCables) {
  const std::string text =
      "[Header]\r\nVersion=Nord Modular patch 3.0\r\n[/Header]\r\n"
      "[ModuleDump]\r\n1\r\n1 7 0 0\r\n2 92 0 0\r\n[/ModuleDump]\r\n"
      "[ModuleDump]\r\n0\r\n1 127 0 0\r\n3 4 0 0\r\n[/ModuleDump]\r\n"
      "[CableDump]\r\n1\r\n0 2 2 0 1 0 1\r\n[/CableDump]\r\n"
      "[CableDump]\r\n0\r\n0 3 1 0 1 1 1\r\n[/CableDump]\r\n";
  Patch patch;
  patch.ReadModulesText(text);
  const CableGraph graph(patch, text);
  EXPECT_EQ(LinksText(graph, 1), "1.0>2.2 ");
  EXPECT_EQ(LinksText(graph, 0), "1.1>3.1 ");
  EXPECT_TRUE(graph.HasCables(1, 2));
  EXPECT_TRUE(graph.HasCables(0, 3));
  // Modules are looked up per section: the cable of module 3 is in common, so poly 3 has none.
  EXPECT_FALSE(graph.HasCables(1, 3));
}

TEST(CableGraphTest, SettingsAreTheFirstSavedParameterOfTheTypesAskedFor) {
  // A parameter line is module, type, count and values: `1 7 3 5 6 7` gives module 1 three values,
  // the first of which, 5, is its setting.
  const std::string text = Text("1\r\n", "1 7 3 5 6 7\r\n3 20 2 99 1\r\n4 4 0\r\n");
  Patch patch;
  patch.ReadModulesText(text);
  const CableGraph graph(patch, text, {7, 92, 20, 4});
  EXPECT_EQ(graph.Setting(1, 1), 5);
  EXPECT_EQ(graph.Setting(1, 3), 99);
  EXPECT_EQ(graph.Setting(1, 4), NotSet);  // no values
  EXPECT_EQ(graph.Setting(1, 2), NotSet);  // not in the section
  EXPECT_EQ(graph.Setting(0, 1), NotSet);
  const CableGraph only_envelopes(patch, text, {20});
  EXPECT_EQ(only_envelopes.Setting(1, 1), NotSet);
  EXPECT_EQ(only_envelopes.Setting(1, 3), 99);
  // With no types asked for, no setting is kept, though the text holds 99 for module 3.
  EXPECT_EQ(CableGraph(patch, text).Setting(1, 3), NotSet);
}

TEST(CableGraphTest, AFileWithoutCablesHasNoLinks) {
  const std::string text =
      "[Header]\r\nVersion=Nord Modular patch 3.0\r\n[/Header]\r\n"
      "[ModuleDump]\r\n1\r\n1 7 0 0\r\n[/ModuleDump]\r\n";
  Patch patch;
  patch.ReadModulesText(text);
  const CableGraph graph(patch, text);
  EXPECT_TRUE(graph.links(0).empty());
  EXPECT_TRUE(graph.links(1).empty());
  EXPECT_FALSE(graph.HasCables(1, 1));
}

}  // namespace
}  // namespace quillmere
