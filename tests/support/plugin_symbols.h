// The plug-in's exported names as the loader sees them (one file per
// platform: plugin_symbols_posix.cpp, plugin_symbols_win32.cpp), and the
// address of an exported ZOM_Object member found by its name alone.
#pragma once

#include <string>
#include <vector>

class PluginLoader;

// Every name the plug-in at `path` exports, mangled: its defined dynamic
// symbols (nm -D), or the names of its export directory.
std::vector<std::string> exportedSymbols(const char* path);

// The address, in the loaded plug-in, of the exported member
// ZOM_Object::<member> that is not overloaded (the wrappers); null when
// the plug-in exports none or several.
void* objectMemberAddress(const PluginLoader& plugin, const std::string& member);
