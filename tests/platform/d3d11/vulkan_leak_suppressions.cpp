// Mesa's software Vulkan driver keeps small allocations for the life of the
// process; only the driver's library is named, never our own code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvulkan_lvp.so\n"; }
