#include "counting_hooks.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

#include <cstdlib>
#include <new>

// Every allocation and lock of the process passes through here. Counted only on a thread that has
// armed the counting, so that the rest of the process (the test's own thread, Qt, gtest) goes on
// as usual; forwarded to the real functions in every case.

namespace tt::test {

namespace {

thread_local bool t_armed = false;
std::atomic<long> g_allocations{0};
std::atomic<long> g_locks{0};

inline void allocated() {
    if (t_armed) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
inline void locked() {
    if (t_armed) g_locks.fetch_add(1, std::memory_order_relaxed);
}

// The function the name would have found without this file; looked up on first use (a slot that
// is constant-initialized, so that no guard, itself a lock, is taken).
template <typename F>
F next(F& slot, const char* name) {
    if (!slot) slot = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    return slot;
}

}  // namespace

void armCounting(bool on) { t_armed = on; }
Counted counted() { return {g_allocations.load(), g_locks.load()}; }

}  // namespace tt::test

using tt::test::allocated;
using tt::test::locked;

// ---- C++ allocation ----------------------------------------------------------------------------

void* operator new(std::size_t n) {
    allocated();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    allocated();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
    allocated();
    void* p = nullptr;
    if (posix_memalign(&p, static_cast<std::size_t>(a), n ? n : 1) == 0) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept {
    if (p) allocated();
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { operator delete(p); }

// ---- C allocation (the synthesizer library's) -------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer owns malloc; it tells of every allocation through its hooks instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
namespace {
void onMalloc(const volatile void*, std::size_t) { allocated(); }
void onFree(const volatile void*) { allocated(); }
[[maybe_unused]] const int g_hooks = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}  // namespace
#else
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    allocated();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    allocated();
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    allocated();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    allocated();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    allocated();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    allocated();
    *out = __libc_memalign(alignment, n);
    return *out ? 0 : 12;  // ENOMEM
}
void free(void* p) {
    if (p) allocated();
    __libc_free(p);
}
}
#endif

// ---- locks -------------------------------------------------------------------------------------

extern "C" {

int pthread_mutex_lock(pthread_mutex_t* m) {
    static int (*real)(pthread_mutex_t*) = nullptr;
    locked();
    return tt::test::next(real, "pthread_mutex_lock")(m);
}
int pthread_mutex_trylock(pthread_mutex_t* m) {
    static int (*real)(pthread_mutex_t*) = nullptr;
    locked();
    return tt::test::next(real, "pthread_mutex_trylock")(m);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* l) {
    static int (*real)(pthread_rwlock_t*) = nullptr;
    locked();
    return tt::test::next(real, "pthread_rwlock_rdlock")(l);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* l) {
    static int (*real)(pthread_rwlock_t*) = nullptr;
    locked();
    return tt::test::next(real, "pthread_rwlock_wrlock")(l);
}
int pthread_spin_lock(pthread_spinlock_t* l) {
    static int (*real)(pthread_spinlock_t*) = nullptr;
    locked();
    return tt::test::next(real, "pthread_spin_lock")(l);
}
int sem_wait(sem_t* s) {
    static int (*real)(sem_t*) = nullptr;
    locked();
    return tt::test::next(real, "sem_wait")(s);
}
// The synthesizer library locks through GLib, whose mutexes do not go through pthread.
void g_mutex_lock(void* m) {
    static void (*real)(void*) = nullptr;
    locked();
    tt::test::next(real, "g_mutex_lock")(m);
}
int g_mutex_trylock(void* m) {
    static int (*real)(void*) = nullptr;
    locked();
    return tt::test::next(real, "g_mutex_trylock")(m);
}
void g_rec_mutex_lock(void* m) {
    static void (*real)(void*) = nullptr;
    locked();
    tt::test::next(real, "g_rec_mutex_lock")(m);
}
void g_rw_lock_writer_lock(void* m) {
    static void (*real)(void*) = nullptr;
    locked();
    tt::test::next(real, "g_rw_lock_writer_lock")(m);
}
void g_rw_lock_reader_lock(void* m) {
    static void (*real)(void*) = nullptr;
    locked();
    tt::test::next(real, "g_rw_lock_reader_lock")(m);
}
}
