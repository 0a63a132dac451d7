// The parser and compiler: tokens into the tree, by precedence climbing (one
// table of binary operators with C's precedence), with every name resolved
// to its slot and every value-making node given its temporary.
#pragma once

#include <memory>
#include <vector>

#include "shell/diagnostics.h"
#include "shell/tree.h"

namespace shell {

class Bridge;

// Compiles one source. On success the functions it defines and the globals
// it assigns are added to `program`; on a ScriptError nothing is. In REPL
// mode a bare expression statement at top level shows its value.
std::unique_ptr<Unit> compile(Program& program, Bridge& bridge, const Source& source, bool repl);

// A name the language knows, with its line of help, for the REPL.
struct NameHelp {
  const char* name;
  const char* help;
};
// The built-in functions, in the order of their table.
std::vector<NameHelp> builtinFunctions();

}  // namespace shell
