#include "tests/support/plugin_symbols.h"

#include <cstdio>
#include <map>

#include "host/plugin_loader.h"

std::vector<std::string> exportedSymbols(const char* path) {
  std::vector<std::string> names;
  std::string command = std::string(RAVLO_NM) + " -D --defined-only '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    // "address type name": the name is the last field.
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t space = text.rfind(' ');
    if (space != std::string::npos) names.push_back(text.substr(space + 1));
  }
  pclose(pipe);
  return names;
}

void* objectMemberAddress(const PluginLoader& plugin, const std::string& member) {
  static std::vector<std::string> names = exportedSymbols(defaultPluginPath());
  // Itanium mangling of ZOM_Object::<member>(...): the parameters follow "E".
  std::string prefix = "_ZN10ZOM_Object" + std::to_string(member.size()) + member + "E";
  const std::string* found = nullptr;
  for (const std::string& name : names) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    if (found) return nullptr;
    found = &name;
  }
  return found ? plugin.symbol(found->c_str()) : nullptr;
}
