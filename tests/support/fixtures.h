#pragma once

#include <memory>
#include <string>

#include "platform/display/symbol.h"

namespace tt {
class BehaviourRegistry;
}

namespace tt::test {

// Path of a file under tests/fixtures.
std::string fixturePath(const std::string& name);

// Loads one fixture file (tests/fixtures/NAME, pictures resolved under tests/fixtures) into a new
// library. A load error fails the current test with the loader's messages; the library is then
// empty. Required children are checked against registry when one is given.
std::unique_ptr<SymbolLibrary> loadFixture(const std::string& name, const BehaviourRegistry* registry = nullptr);

// The same for YAML text given inline, under the file name "inline.yaml".
std::unique_ptr<SymbolLibrary> loadFixtureText(const std::string& yaml, const BehaviourRegistry* registry = nullptr);

}  // namespace tt::test
