#pragma once

#include <dlfcn.h>

namespace tt::bench {

// XTest, loaded at run time so that the benchmarks build without its headers: pointer moves and
// button presses that the X server delivers to the window as a real mouse's.
struct XTest {
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Flush = int (*)(void*);
    using Motion = int (*)(void*, int, int, int, unsigned long);
    using ButtonFn = int (*)(void*, unsigned int, int, unsigned long);
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    Open open = x11 ? reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay")) : nullptr;
    Close close = x11 ? reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay")) : nullptr;
    Flush flush = x11 ? reinterpret_cast<Flush>(dlsym(x11, "XFlush")) : nullptr;
    Motion motion = xtst ? reinterpret_cast<Motion>(dlsym(xtst, "XTestFakeMotionEvent")) : nullptr;
    ButtonFn button = xtst ? reinterpret_cast<ButtonFn>(dlsym(xtst, "XTestFakeButtonEvent")) : nullptr;
    void* display = open && motion && button ? open(nullptr) : nullptr;

    XTest() = default;
    XTest(const XTest&) = delete;
    XTest& operator=(const XTest&) = delete;
    ~XTest() {
        if (display) close(display);
    }

    void moveTo(int x, int y) {
        motion(display, -1, x, y, 0);
        flush(display);
    }
    void press() {
        button(display, 1, 1, 0);
        flush(display);
    }
    void release() {
        button(display, 1, 0, 0);
        flush(display);
    }
};

}  // namespace tt::bench
