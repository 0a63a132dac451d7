// One macro marks everything that crosses the module boundary; all else stays hidden.
#pragma once

#if defined(_WIN32)
#define ZOM_EXPORT __declspec(dllexport)
#else
#define ZOM_EXPORT __attribute__((visibility("default")))
#endif

#define ZOM_EXTERN_C extern "C" ZOM_EXPORT
