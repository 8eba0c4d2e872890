// Linked into every test program. Font libraries keep caches for the life of the process by
// design; LeakSanitizer would report them at exit although nothing of ours leaks.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libharfbuzz.so\n";
}
