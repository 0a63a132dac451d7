// The REPL: read a line (more while it ends early: an open bracket, block or
// string, an operator or a comma at its end), run it
// in the same shell, show errors and go on.
#pragma once

class Shell;

namespace shell {

// Runs until the end of input; the answer is 0.
int runRepl(Shell& shell);

}  // namespace shell
