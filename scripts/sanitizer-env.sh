# The environment the tests run in under a sanitizer, for scripts that run
# them (sourced: ". scripts/sanitizer-env.sh asan|tsan"); root is the checkout.
root="${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
case "${1:?asan or tsan}" in
  asan)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/sanitizers/ubsan.supp"
    ;;
  tsan)
    # A report ends the program at once with a failing exit code, failing its test.
    export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp"
    ;;
  *) echo "scripts/sanitizer-env.sh: asan or tsan, not \"$1\"" >&2; return 2 ;;
esac
