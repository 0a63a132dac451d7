/* The start of examples/c_host as a Windows program linked without
 * Microsoft's C runtime start-up: the arguments from msvcrt.dll, then main. */
#include <stdlib.h>

__declspec(dllimport) int __cdecl __getmainargs(int* argc, char*** argv, char*** env, int expand, int* info);
int __cdecl main(int argc, char** argv);

void __cdecl ravloStart(void) {
  int argc = 0, info = 0;
  char** argv = 0;
  char** env = 0;
  __getmainargs(&argc, &argv, &env, 0, &info);
  exit(main(argc, argv));
}
