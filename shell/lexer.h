// The lexer: source text into tokens, each with its place. Newlines are
// tokens (they end statements) except inside parentheses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/diagnostics.h"

namespace shell {

enum class Tok : uint8_t {
  end, newline, semicolon,
  integer,   // fits in a signed 32-bit int: `number`
  big,       // a larger integer literal: `text` holds its digits, `number` their radix (10 or 16)
  real,      // `real`
  string,    // `text` holds the unescaped bytes
  name,
  // keywords
  kw_if, kw_else, kw_while, kw_for, kw_in, kw_fn, kw_return, kw_break, kw_continue, kw_print,
  // punctuation
  lparen, rparen, lbrace, rbrace, comma, dot, dotdot,
  plus, minus, star, slash, percent, shl, shr, lt, le, gt, ge, eq, ne, amp, caret, pipe, andand, oror, bang,
  assign, plus_assign, minus_assign, star_assign, slash_assign, percent_assign, shl_assign, shr_assign,
  amp_assign, caret_assign, pipe_assign,
};

struct Token {
  Tok kind = Tok::end;
  Pos pos;
  int32_t number = 0;
  double real = 0.0;
  std::string text;
};

// The whole source as tokens, ending with Tok::end. Throws ScriptError.
std::vector<Token> tokenize(const Source& source);

const char* tokenName(Tok kind);

// The keywords, for the REPL's completion and help.
std::vector<const char*> keywordNames();

}  // namespace shell
