// Whether this build runs under AddressSanitizer, which pads globals (their
// symbol sizes grow) and watches the heap itself.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define RAVLO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVLO_ASAN 1
#endif
#endif
#ifndef RAVLO_ASAN
#define RAVLO_ASAN 0
#endif
