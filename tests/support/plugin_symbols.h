// The plug-in's exported names as the dynamic linker sees them, and the
// address of an exported ZOM_Object member found by its name alone.
#pragma once

#include <string>
#include <vector>

class PluginLoader;

// Every defined dynamic symbol of the plug-in at `path` (nm -D), mangled.
std::vector<std::string> exportedSymbols(const char* path);

// The address, in the loaded plug-in, of the exported member
// ZOM_Object::<member> that is not overloaded (the wrappers); null when
// the plug-in exports none or several.
void* objectMemberAddress(const PluginLoader& plugin, const std::string& member);
