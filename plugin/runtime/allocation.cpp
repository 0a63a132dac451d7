// The module's operator new and delete: malloc and free. The module only
// ever asks for the nothrow forms (memory running out gives null, never an
// exception), and with these the C++ runtime's exception machinery, its
// emergency pool and its start-up work stay out of the plug-in. They are
// linked from a static library, so that --exclude-libs hides them: no host
// sees them, and they replace nothing outside the module.
#include <cstdlib>
#include <new>

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
