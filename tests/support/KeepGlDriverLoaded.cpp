// Under AddressSanitizer the leak check runs at exit, after SDL has let go of the GL driver and
// the system has unloaded it: what the driver still held is then reported as leaked, from a
// library that no longer has a name to suppress it by. Loaded once more here and never unloaded,
// the driver keeps its memory reachable, as it does in the running game.
#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <string>

namespace {

bool keep_gl_driver_loaded() {
    constexpr int FLAGS = RTLD_NOW | RTLD_NODELETE;
    void* egl = dlopen("libEGL_mesa.so.0", FLAGS);
    char dir[PATH_MAX] = {};
    if (egl == nullptr || dlinfo(egl, RTLD_DI_ORIGIN, dir) != 0) return false;
    // Every driver in the folder is one file under many names: loading one keeps them all.
    return dlopen((std::string(dir) + "/dri/swrast_dri.so").c_str(), FLAGS) != nullptr;
}

const bool gl_driver_kept = keep_gl_driver_loaded();

}  // namespace
#endif
