# shellcheck shell=bash
# Sourced from the repository's root before running anything of build-asan/:
# the sanitizers' settings that the tests and the fuzz targets run with.
# Leak reports that lie wholly inside system libraries are suppressed
# (tests/lsan.supp); the engine's signal handlers stay installed.
ROOT=${ROOT:-$(pwd)}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:allow_user_segv_handler=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
