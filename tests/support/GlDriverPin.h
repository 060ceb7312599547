// Keeps Mesa's EGL and software GL driver loaded for the whole test run, so that the leak checker
// can name them at exit: the driver's one-time allocations are then matched by tools/lsan.supp
// instead of showing up as leaks from an unloaded module. Include it from one test file of each
// test program that opens a GL window.
#pragma once
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct GlDriverPin {
    GlDriverPin() {
        for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE);  // missing on other machines: nothing to pin
    }
} pin;

}  // namespace
