// The plain types of the interface as a host built with Microsoft's compiler
// spells them. This directory is compiled by clang in Microsoft's C++ ABI
// (i686-pc-windows-msvc) without any C or C++ library headers.
#pragma once

typedef unsigned int u32;
typedef int i32;
typedef unsigned short u16;
typedef unsigned char u8;
typedef long long i64;
typedef unsigned long long u64;
typedef __SIZE_TYPE__ size_t;
typedef __UINTPTR_TYPE__ uintptr_t;

static_assert(sizeof(void*) == 4 && sizeof(u32) == 4 && sizeof(i64) == 8, "32-bit x86");

#define offsetof(type, field) __builtin_offsetof(type, field)
