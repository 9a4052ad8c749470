// Built into every fuzz target, so that a run started by hand also stops
// at the first undefined-behaviour report instead of printing and going on.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
