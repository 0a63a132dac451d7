// Whether the plug-in's calls of the C library's free bind to a replacement
// in the test program. They do for a shared object, whose undefined symbols
// the dynamic linker binds for the whole process; a DLL keeps the import it
// was linked with. Likewise GMP: a shared object uses the process's one GMP
// library, whose memory functions the tests can wrap; a DLL links its own
// GMP statically.
#pragma once

#if defined(_WIN32)
#define RAVLO_PLUGIN_SHARES_FREE 0
#define RAVLO_PLUGIN_SHARES_GMP 0
#else
#define RAVLO_PLUGIN_SHARES_FREE 1
#define RAVLO_PLUGIN_SHARES_GMP 1
#endif
