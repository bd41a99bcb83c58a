// The sanitizer build's leak suppressions of system libraries, carried by the program itself, so that a
// run on a desktop ends cleanly without any sanitizer settings in the environment.
extern const unsigned char LSAN_SUPPRESSIONS[];

extern "C" const char* __lsan_default_suppressions()
{
    // The embedded text ends with a zero byte.
    return reinterpret_cast<const char*>(LSAN_SUPPRESSIONS);
}

// The suppressed system leaks are not reported at the end either: a run that leaks nothing of its own
// says nothing on its error stream.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
