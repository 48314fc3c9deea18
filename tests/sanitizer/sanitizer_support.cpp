// sanitizer_support.cpp: linked into every executable of a sanitizer build
// (KESTRAWIN_SANITIZE), so a test run by hand reports exactly as `make test` does.
// Holds: the sanitizers' default options (LeakSanitizer reads lsan.supp beside this file,
//        AddressSanitizer leaves __tls_get_addr alone, UBSan prints a stack) and a dlclose that leaves the GL driver's libraries loaded.
// Why the second: the GL driver keeps memory in its globals and never frees it. Once SDL
// unloads the driver (when video shuts down), that memory is unreferenced and
// LeakSanitizer reports it as leaked from an "unknown module" — a report no suppression
// can name, in code that is not ours. Kept loaded, the memory stays reachable and anything
// the driver really loses is named by its library, which lsan.supp can then match.
// Depends on: the sanitizer runtimes, glibc's dlinfo (KESTRAWIN_LSAN_SUPPRESSIONS names
//        the suppressions file).
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

// The libraries of the GL stack: the dispatchers, Mesa's vendor libraries and drivers.
bool isGlDriver(const char* path) {
  static const char* const kParts[] = {"libEGL", "libGLES", "libGLX", "libGL.", "libOpenGL", "libglapi", "libgbm",
                                       "/dri/", "libgallium", "libLLVM", "libvulkan"};
  for (const char* part : kParts)
    if (path && std::strstr(path, part)) return true;
  return false;
}

}  // namespace

extern "C" {

// Takes precedence over the C library's dlclose for every library in the process.
int dlclose(void* handle) {
  static auto realClose = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_NEXT, "dlclose"));
  link_map* map = nullptr;
  if (handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && isGlDriver(map->l_name)) return 0;
  return realClose(handle);
}

// intercept_tls_get_addr=0: the GL driver's LLVM library has a thread-local block that is
// a small chunk on the sanitizer's heap. When such a block starts 16 bytes past a page,
// GCC 12's runtime takes the allocator's chunk header for the block's start and size, and
// LeakSanitizer's tracer then scans that made-up range at exit and faults ("Tracer caught
// signal 11") — in about one run in fifty once decoding threads shift the heap. Without the
// interception those blocks are what they are on this C library, ordinary heap chunks, and
// the leak check still reaches them through the thread's pointers.
const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
const char* __lsan_default_options() { return "suppressions=" KESTRAWIN_LSAN_SUPPRESSIONS; }
const char* __ubsan_default_options() { return "print_stacktrace=1"; }

}  // extern "C"
