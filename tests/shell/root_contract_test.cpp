// What the root symbol must hold for its frame actions: a child they address, or a switch frame's
// label, that the content misspells is a load error naming it, not a frame action that silently
// does nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/lang_caption.h"
#include "platform/display/behaviour.h"
#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "shell/shell_behaviours.h"
#include "support/fixtures.h"

namespace tt {
namespace {

struct ContractCase {
    const char* name;
    const char* from;  // text of the shell fixture, wherever it stands ...
    const char* to;    // ... replaced by this
    const char* error;
};

void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.name; }

class RootContract : public ::testing::TestWithParam<ContractCase> {};

std::string loadErrors(const std::string& yaml) {
    BehaviourRegistry registry;
    registerShellBehaviours(registry);
    registerLangCaptions(registry);
    ContentLoader loader({TT_TEST_FIXTURES, &registry, {}});
    loader.addText(yaml, "shell_root.yaml");
    SymbolLibrary library;
    return loader.finish(library) ? std::string() : loader.errorText();
}

TEST_P(RootContract, AMisspellingIsALoadError) {
    std::ifstream in(test::fixturePath("shell_root.yaml"));
    std::stringstream text;
    text << in.rdbuf();
    std::string yaml = text.str();
    ASSERT_EQ(loadErrors(yaml), "") << "the fixture itself loads";
    const std::string from = GetParam().from, to = GetParam().to;
    ASSERT_NE(yaml.find(from), std::string::npos) << from;
    for (auto at = yaml.find(from); at != std::string::npos; at = yaml.find(from, at + to.size()))
        yaml.replace(at, from.size(), to);
    EXPECT_NE(loadErrors(yaml).find(GetParam().error), std::string::npos) << loadErrors(yaml);
}

const ContractCase kCases[] = {
    {"TextSelector", "name: actionn,", "name: actionm,", "needs a child named 'actionn'"},
    {"TextClip", "name: fr,", "name: fn,", "needs a child named 'fr'"},
    {"SectionVariant", "name: mmc,", "name: mmcc,", "needs a child named 'mmc'"},
    {"FirstPlayer", "name: m1,", "name: ml,", "needs a child named 'm1'"},
    {"SwitchLabel", "\"Scene 4 language 3\": 137", "\"Scene 4 langauge 3\": 137",
     "needs a frame labelled 'Scene 4 language 3'"},
    {"MainMenuLabel", "EXitPanel: 10", "ExitPanel: 10", "needs a frame labelled 'EXitPanel'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RootContract, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tt
