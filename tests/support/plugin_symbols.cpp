/*
 * Finds one exported member by matching a mangled prefix against the export list, which is read
 * once and then kept.
 */
#include "tests/support/plugin_symbols.h"

#include <map>

#include "host/plugin_loader.h"

void* objectMemberAddress(const PluginLoader& plugin, const std::string& member) {
  static std::vector<std::string> names = exportedSymbols(defaultPluginPath());
  // Itanium mangling of ZOM_Object::<member>(...): the parameters follow "E".
  std::string prefix = "_ZN10ZOM_Object" + std::to_string(member.size()) + member + "E";
  const std::string* found = nullptr;
  for (const std::string& name : names) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // A second match means overloads, and the name alone cannot choose.
    if (found) return nullptr;
    found = &name;
  }
  return found ? plugin.symbol(found->c_str()) : nullptr;
}
