/*
 * Indexes where each line of a source starts, so that an error's line can be cut out by number and
 * printed with a caret under its column.
 */
#include "shell/diagnostics.h"

#include <utility>

namespace shell {

Source::Source(std::string source_name, std::string source_text, uint32_t first)
    : name(std::move(source_name)), text(std::move(source_text)), first_line(first) {
  line_starts.push_back(0);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') line_starts.push_back(i + 1);
}

std::string Source::line(uint32_t n) const {
  if (n < first_line || n - first_line >= line_starts.size()) return std::string();
  size_t start = line_starts[n - first_line];
  size_t end = text.find('\n', start);
  if (end == std::string::npos) end = text.size();
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

void printError(std::FILE* to, const ScriptError& error) {
  const Pos& p = error.pos;
  const char* name = p.source ? p.source->name.c_str() : "ravlo-shell";
  if (p.line == 0) {
    std::fprintf(to, "%s: error: %s\n", name, error.message.c_str());
    return;
  }
  std::fprintf(to, "%s:%u:%u: error: %s\n", name, p.line, p.column, error.message.c_str());
  std::string text = p.source->line(p.line);
  std::string caret;
  // Columns count from 1, so column 4 puts three characters before the caret. Tabs are copied to
  // keep it aligned at any tab width.
  for (size_t i = 0; i + 1 < p.column && i < text.size(); ++i) caret += text[i] == '\t' ? '\t' : ' ';
  // Control bytes other than tabs would upset the terminal; show them as '?'.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 && c != '\t') c = '?';
  std::fprintf(to, "  %s\n  %s^\n", text.c_str(), caret.c_str());
}

}  // namespace shell
