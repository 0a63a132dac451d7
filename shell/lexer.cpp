/*
 * Cuts a script's text into tokens in one forward pass, and names token kinds for messages.
 * tokenize() makes a Lexer for one Source and runs it: run() skips blanks, looks at the next
 * character and picks the number, name, string or punctuation branch, which leaves the index just
 * past what it took. The keyword and punctuation tables drive the matching and also supply the
 * words for keywordNames() and tokenName(). Bad input ends the pass with a ScriptError, so no
 * partial list of tokens comes back.
 */
#include "shell/lexer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace shell {

namespace {

struct Keyword {
  const char* word;
  Tok kind;
};
const Keyword keywords[] = {
    {"if", Tok::kw_if},         {"else", Tok::kw_else},     {"while", Tok::kw_while},
    {"for", Tok::kw_for},       {"in", Tok::kw_in},         {"fn", Tok::kw_fn},
    {"return", Tok::kw_return}, {"break", Tok::kw_break},   {"continue", Tok::kw_continue},
    {"print", Tok::kw_print},
};

// Punctuation, longest first.
struct Punct {
  const char* text;
  Tok kind;
};
// The first entry that matches wins, so an operator must stand before its own prefixes: with "<"
// at the top, the text "<<=" would come out as three tokens.
const Punct puncts[] = {
    {"<<=", Tok::shl_assign}, {">>=", Tok::shr_assign}, {"..", Tok::dotdot},   {"<<", Tok::shl},
    {">>", Tok::shr},         {"<=", Tok::le},          {">=", Tok::ge},       {"==", Tok::eq},
    {"!=", Tok::ne},          {"&&", Tok::andand},      {"||", Tok::oror},     {"+=", Tok::plus_assign},
    {"-=", Tok::minus_assign}, {"*=", Tok::star_assign}, {"/=", Tok::slash_assign},
    {"%=", Tok::percent_assign}, {"&=", Tok::amp_assign}, {"^=", Tok::caret_assign},
    {"|=", Tok::pipe_assign}, {"(", Tok::lparen},       {")", Tok::rparen},    {"{", Tok::lbrace},
    {"}", Tok::rbrace},       {",", Tok::comma},        {";", Tok::semicolon}, {".", Tok::dot},
    {"+", Tok::plus},         {"-", Tok::minus},        {"*", Tok::star},      {"/", Tok::slash},
    {"%", Tok::percent},      {"<", Tok::lt},           {">", Tok::gt},        {"&", Tok::amp},
    {"^", Tok::caret},        {"|", Tok::pipe},         {"!", Tok::bang},      {"=", Tok::assign},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }
// Gives -1 for a character that is no hexadecimal digit, which is how number() finds the end of a
// literal.
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Lexer {
 public:
  explicit Lexer(const Source& source) : src_(source), text_(source.text) {}

  std::vector<Token> run() {
    std::vector<Token> tokens;
    int depth = 0;  // parentheses: newlines inside them are not statement ends
    for (;;) {
      skipSpace();
      Token t;
      t.pos = here();
      if (i_ >= text_.size()) {
        t.kind = Tok::end;
        tokens.push_back(t);
        return tokens;
      }
      char c = text_[i_];
      if (c == '\n') {
        advance();
        if (depth > 0) continue;
        t.kind = Tok::newline;
      } else if (isDigit(c)) {
        number(t);
      } else if (isNameStart(c)) {
        size_t start = i_;
        while (i_ < text_.size() && isNameChar(text_[i_])) advance();
        t.text = text_.substr(start, i_ - start);
        t.kind = Tok::name;
        // The whole name is read before the table is asked, so "iffy" stays a name and only an
        // exact "if" becomes a keyword.
        for (const Keyword& k : keywords)
          if (t.text == k.word) t.kind = k.kind;
      } else if (c == '"') {
        string(t);
      } else {
        bool found = false;
        for (const Punct& p : puncts) {
          size_t n = std::strlen(p.text);
          // compare() clips at the end of the text, so a long operator tested against the last
          // character simply differs.
          if (text_.compare(i_, n, p.text) == 0) {
            t.kind = p.kind;
            for (size_t k = 0; k < n; ++k) advance();
            found = true;
            break;
          }
        }
        if (!found) {
          // Without the cast a byte of 0x80 or more could be negative and print sign-extended;
          // this way it shows as, say, 0xc3.
          unsigned char u = static_cast<unsigned char>(c);
          char shown[32];
          if (u >= 33 && u < 127)
            std::snprintf(shown, sizeof shown, "unexpected character '%c'", c);
          else
            std::snprintf(shown, sizeof shown, "unexpected byte 0x%02x", u);
          throw ScriptError{t.pos, shown};
        }
        if (t.kind == Tok::lparen) ++depth;
        // A stray ")" must not take the depth below 0, or the next "(" would only bring it back to
        // 0 and the newlines inside would become tokens.
        if (t.kind == Tok::rparen && depth > 0) --depth;
        // A brace inside parentheses starts a block again: newlines count.
        if (t.kind == Tok::lbrace || t.kind == Tok::rbrace) depth = 0;
      }
      tokens.push_back(std::move(t));
    }
  }

 private:
  // The position is given the address of the caller's Source, not a copy, so the Source has to
  // outlive the tokens and errors made from it.
  Pos here() const { return Pos{&src_, line_, column_}; }
  // Moves one byte on and keeps line and column in step with the index, so the index must not be
  // moved in another way. Needs i_ to be inside the text. Columns count bytes: a tab is one.
  void advance() {
    if (text_[i_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++i_;
  }
  // Stops in front of a newline, even after a # comment, because run() has to see it as the end of
  // a statement.
  void skipSpace() {
    while (i_ < text_.size()) {
      char c = text_[i_];
      if (c == ' ' || c == '\t' || c == '\r') {
        advance();
      } else if (c == '#') {
        while (i_ < text_.size() && text_[i_] != '\n') advance();
      } else if (c == '\\' && i_ + 1 < text_.size() && text_[i_ + 1] == '\n') {
        advance();  // a backslash at the end of a line joins the next
        advance();
      } else {
        break;
      }
    }
  }

  // Reads a hexadecimal, decimal or floating literal. A sign is not part of it: "-5" is a minus
  // token and then 5.
  void number(Token& t) {
    size_t start = i_;
    if (text_[i_] == '0' && i_ + 1 < text_.size() && (text_[i_ + 1] == 'x' || text_[i_ + 1] == 'X')) {
      advance();
      advance();
      size_t digits = i_;
      while (i_ < text_.size() && hexValue(text_[i_]) >= 0) advance();
      if (i_ == digits) throw ScriptError{t.pos, "hexadecimal literal without digits"};
      if (i_ < text_.size() && isNameChar(text_[i_])) throw ScriptError{here(), "malformed number"};
      std::string hex = text_.substr(digits, i_ - digits);
      // Leading zeros go first, so that the length below measures the size of the value:
      // 0x00000000FF becomes "FF" and fits an int.
      size_t nz = hex.find_first_not_of('0');
      hex = nz == std::string::npos ? "0" : hex.substr(nz);
      // At most eight digits reach strtoul, so the value fits in 32 bits. 0x7FFFFFFF is still an
      // int; 0x80000000 is kept as digits.
      if (hex.size() <= 8 && std::strtoul(hex.c_str(), nullptr, 16) <= 0x7FFFFFFFul) {
        t.kind = Tok::integer;
        t.number = static_cast<int32_t>(std::strtoul(hex.c_str(), nullptr, 16));
      } else {
        t.kind = Tok::big;
        t.text = hex;
        t.number = 16;
      }
      return;
    }
    while (i_ < text_.size() && isDigit(text_[i_])) advance();
    bool real = false;
    // The point belongs to the number only when a digit follows, so "1..5" gives 1, ".." and 5.
    if (i_ + 1 < text_.size() && text_[i_] == '.' && isDigit(text_[i_ + 1])) {
      real = true;
      advance();
      while (i_ < text_.size() && isDigit(text_[i_])) advance();
    }
    if (i_ < text_.size() && (text_[i_] == 'e' || text_[i_] == 'E')) {
      // Looks ahead without moving: in "1e+" no digit follows, so the index stays on the "e" and
      // the check below reports a malformed number there.
      size_t k = i_ + 1;
      if (k < text_.size() && (text_[k] == '+' || text_[k] == '-')) ++k;
      if (k < text_.size() && isDigit(text_[k])) {
        real = true;
        while (i_ < k) advance();
        while (i_ < text_.size() && isDigit(text_[i_])) advance();
      }
    }
    if (i_ < text_.size() && isNameChar(text_[i_])) throw ScriptError{here(), "malformed number"};
    std::string literal = text_.substr(start, i_ - start);
    if (real) {
      t.kind = Tok::real;
      errno = 0;
      t.real = std::strtod(literal.c_str(), nullptr);
      // strtod also reports ERANGE for values too close to zero. Only overflow is refused, so
      // 1e999 fails while 1e-999 becomes zero or a tiny number.
      if (errno == ERANGE && (t.real > 1.0 || t.real < -1.0))
        throw ScriptError{t.pos, "floating literal out of range"};
      return;
    }
    size_t nz = literal.find_first_not_of('0');
    integer(t, nz == std::string::npos ? "0" : literal.substr(nz));
  }

  // Decimal digits without leading zeros: an int when it fits, else big.
  static void integer(Token& t, const std::string& decimal) {
    // Nine digits or fewer always fit. At ten digits, strings of equal length compare like the
    // numbers they spell, so "2147483648" is the first to become big.
    if (decimal.size() < 10 || (decimal.size() == 10 && decimal <= "2147483647")) {
      t.kind = Tok::integer;
      t.number = static_cast<int32_t>(std::strtol(decimal.c_str(), nullptr, 10));
    } else {
      t.kind = Tok::big;
      t.text = decimal;
      t.number = 10;
    }
  }

  void string(Token& t) {
    t.kind = Tok::string;
    advance();  // the opening quote
    for (;;) {
      // A string may go on over lines; the text's end is too soon.
      if (i_ >= text_.size()) throw ScriptError{t.pos, "unterminated string"};
      char c = text_[i_];
      if (c == '"') {
        advance();
        return;
      }
      if (c == '\\') {
        // The place of the backslash, so that an unknown escape is reported where it starts and
        // not at the string's opening quote.
        Pos at = here();
        advance();
        if (i_ >= text_.size()) throw ScriptError{t.pos, "unterminated string"};
        char e = text_[i_];
        switch (e) {
          case 'n': t.text += '\n'; break;
          case 't': t.text += '\t'; break;
          case '"': t.text += '"'; break;
          case '\\': t.text += '\\'; break;
          default: throw ScriptError{at, "unknown escape in string (use \\n \\t \\\" \\\\)"};
        }
        advance();
        continue;
      }
      // No escape yields a zero byte either, so a string token's text never contains one.
      if (c == '\0') throw ScriptError{here(), "zero byte in string"};
      t.text += c;
      advance();
    }
  }

  const Source& src_;
  const std::string& text_;
  size_t i_ = 0;
  // Starts from src_, so src_ must stay declared above it: members are initialised in the order of
  // declaration.
  uint32_t line_ = src_.first_line;
  uint32_t column_ = 1;
};

}  // namespace

std::vector<Token> tokenize(const Source& source) { return Lexer(source).run(); }

std::vector<const char*> keywordNames() {
  std::vector<const char*> names;
  for (const Keyword& k : keywords) names.push_back(k.word);
  return names;
}

// Names of punctuation are built in one buffer per thread, so such a pointer holds only until the
// next call that names punctuation. A message with two of them must copy the first.
const char* tokenName(Tok kind) {
  switch (kind) {
    case Tok::end: return "end of input";
    case Tok::newline: return "end of line";
    case Tok::semicolon: return "';'";
    case Tok::integer: case Tok::big: return "integer";
    case Tok::real: return "number";
    case Tok::string: return "string";
    case Tok::name: return "name";
    case Tok::kw_if: return "'if'";
    case Tok::kw_else: return "'else'";
    case Tok::kw_while: return "'while'";
    case Tok::kw_for: return "'for'";
    case Tok::kw_in: return "'in'";
    case Tok::kw_fn: return "'fn'";
    case Tok::kw_return: return "'return'";
    case Tok::kw_break: return "'break'";
    case Tok::kw_continue: return "'continue'";
    case Tok::kw_print: return "'print'";
    default: break;
  }
  for (const Punct& p : puncts)
    if (p.kind == kind) {
      static thread_local std::string quoted;
      quoted = std::string("'") + p.text + "'";
      return quoted.c_str();
    }
  return "token";
}

}  // namespace shell
