// Mesa's software Vulkan driver keeps small allocations for the life of the
// process, and the bytecode translator's allocations are lost when it stops
// on a failed assertion of its own; only the libraries are named, never our
// own code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvulkan_lvp.so\nleak:libvkd3d-shader.so\n"; }
