#!/usr/bin/env bash
# Builds and runs every test, one build configuration after another:
#
#   layers    no #include runs up the layer order (scripts/check_layers.py)
#   format    the C++ sources and scripts follow .clang-format (scripts/check-format.sh)
#   native    the native Linux build (GCC, gzip input inflated by ISA-L), unit tests and
#             command-line cases
#   install   an install into a temporary prefix: the program runs, the man page renders
#   macos     the macOS profile, built natively with clang and libc++ as on a Mac (zlib)
#   i386      the i386 Linux deliverable (-m32, zlib), run under qemu-i386 where the
#             kernel cannot run it
#   sanitize  address and undefined-behaviour sanitizers (zlib)
#   tsan      the thread sanitizer, over the tests of the scan in parts and the
#             threaded index build
#   fuzz      each libFuzzer target for CORVANE_FUZZ_SECONDS (default 60) seconds, with clang
#   tables    the committed generated tables are what the generator makes
#
#   bash scripts/test.sh              all of them
#   bash scripts/test.sh native i386  some of them
#
# A configuration whose tools are missing is set up when it can be (on
# Debian, as root) and skipped with a note otherwise; one that fails does not
# stop the others. The run ends with a table of what passed, failed or was
# skipped and how long each took; its exit status is 1 when any failed.
# CORVANE_CI=1 (as .ci/run sets it) makes warnings errors (-DCORVANE_WERROR=ON)
# and a skipped configuration a failure.
set -uo pipefail
cd "$(dirname "$0")/.."

all=(layers format native install macos i386 sanitize tsan fuzz tables)
ci=${CORVANE_CI:-0}
jobs=$(nproc)
fuzz_seconds=${CORVANE_FUZZ_SECONDS:-60}
strict=()
if [[ $ci == 1 ]]; then strict=(-DCORVANE_WERROR=ON); fi

# --- what each configuration needs ------------------------------------------

# Compiles and runs a one-line program with the given compiler and flags.
compiles() {
  local cxx=$1; shift
  local dir; dir=$(mktemp -d)
  printf '#include <thread>\nint main() { std::thread([] {}).join(); }\n' > "$dir/t.cpp"
  "$cxx" -std=c++20 "$@" "$dir/t.cpp" -o "$dir/t" -pthread >/dev/null 2>&1 && "$dir/t"
  local status=$?
  rm -rf "$dir"
  return $status
}
build_tools() {
  command -v cmake && command -v ninja && command -v "${CXX:-c++}" &&
    python3 -c 'import sys; sys.exit(sys.version_info < (3, 11))'
} >/dev/null 2>&1
clangxx() { command -v clang++ || command -v clang++-14; } 2>/dev/null
# Links and runs a fuzz target with libFuzzer and the address sanitizer.
fuzzes() {
  local dir; dir=$(mktemp -d)
  printf '#include <cstddef>\n#include <cstdint>\n%s\n' \
    'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' > "$dir/f.cpp"
  "$1" -fsanitize=fuzzer,address "$dir/f.cpp" -o "$dir/f" >/dev/null 2>&1 && "$dir/f" -runs=1 >/dev/null 2>&1
  local status=$?
  rm -rf "$dir"
  return $status
}
# Compiles and links a program that includes HEADER and links LIBRARY, with
# the given compiler flags (-m32 for the i386 build).
links() {
  local header=$1 library=$2; shift 2
  local dir; dir=$(mktemp -d)
  printf '#include <%s>\nint main() {}\n' "$header" > "$dir/t.cpp"
  "${CXX:-c++}" "$@" "$dir/t.cpp" -o "$dir/t" -l"$library" >/dev/null 2>&1
  local status=$?
  rm -rf "$dir"
  return $status
}
i386_runs() {
  compiles "${CXX:-c++}" -m32 && return 0
  # The kernel may not run i386 programs: then they run under qemu-i386.
  local dir; dir=$(mktemp -d)
  echo 'int main() {}' | "${CXX:-c++}" -m32 -x c++ - -o "$dir/t" >/dev/null 2>&1 &&
    command -v qemu-i386 >/dev/null && qemu-i386 "$dir/t"
  local status=$?
  rm -rf "$dir"
  return $status
}

# require CHECK PACKAGE...: true when CHECK passes, after installing the
# Debian packages when it did not and that is possible.
require() {
  local check=$1; shift
  $check && return 0
  bash scripts/install-deps.sh "$@" >&2 && $check && return 0
  echo "--- needs: $check (Debian packages: $*)" >&2
  return 1
}

# --- the configurations -------------------------------------------------------

# Sanitizer builds: line tables are all their reports need, and much cheaper
# to build than full debug information.
checked_build=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

configure_and_test() {
  local name=$1; shift
  cmake -S . -B "build-test/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release "${strict[@]}" "$@" >/dev/null &&
    cmake --build "build-test/$name" -j "$jobs" &&
    ctest --test-dir "build-test/$name" --output-on-failure -j "$jobs"
}

config_layers() {
  require "command -v python3" python3 || return 77
  python3 scripts/check_layers.py
}

config_format() {
  local cf; cf=$(command -v clang-format-14 || command -v clang-format) || true
  [[ -n $cf ]] || { require "command -v clang-format" clang-format || return 77; cf=clang-format; }
  bash scripts/check-format.sh "$cf"
}

# The gzip input is inflated by ISA-L in the native build and the builds
# that share its library (install, tsan, fuzz), and by zlib in the others
# (macos, i386, sanitize), so both are built and tested.
config_native() {
  require build_tools cmake ninja-build g++ python3 googletest || return 77
  require "links isa-l/igzip_lib.h isal" libisal-dev || return 77
  require "links zlib.h z" zlib1g-dev || return 77
  configure_and_test native -DCORVANE_PROFILE=linux -DCORVANE_INFLATER=isal
}

config_install() {
  require build_tools cmake ninja-build g++ python3 || return 77
  if ! command -v man >/dev/null && ! command -v groff >/dev/null; then
    require "command -v groff" groff-base || return 77
  fi
  require "links isa-l/igzip_lib.h isal" libisal-dev || return 77
  cmake -S . -B build-test/native -G Ninja -DCMAKE_BUILD_TYPE=Release "${strict[@]}" \
    -DCORVANE_PROFILE=linux -DCORVANE_INFLATER=isal >/dev/null &&
    cmake --build build-test/native -j "$jobs" --target corvane &&
    bash scripts/check-install.sh build-test/native
}

config_macos() {
  require build_tools cmake ninja-build g++ python3 googletest || return 77
  local cxx; cxx=$(clangxx)
  require "compiles ${cxx:-clang++} -stdlib=libc++" clang libc++-dev libc++abi-dev || return 77
  require "links zlib.h z" zlib1g-dev || return 77
  cxx=$(clangxx)
  CXX=$cxx CC=${cxx/++/} configure_and_test macos -DCORVANE_PROFILE=macos -DCORVANE_INFLATER=zlib \
    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++
}

config_i386() {
  require build_tools cmake ninja-build g++ python3 googletest || return 77
  require i386_runs g++-multilib qemu-user || return 77
  require "links zlib.h z -m32" lib32z1-dev zlib1g-dev || return 77
  local emulator=()
  compiles "${CXX:-c++}" -m32 || emulator=(-DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v qemu-i386)")
  configure_and_test i386 -DCORVANE_PROFILE=linux -DCORVANE_M32=ON -DCORVANE_INFLATER=zlib "${emulator[@]}"
}

config_sanitize() {
  require build_tools cmake ninja-build g++ python3 googletest || return 77
  require "compiles ${CXX:-c++} -fsanitize=address,undefined" g++ || return 77
  require "links zlib.h z" zlib1g-dev || return 77
  configure_and_test sanitize -DCORVANE_PROFILE=linux -DCORVANE_SANITIZE=ON -DCORVANE_INFLATER=zlib \
    "${checked_build[@]}"
}

config_tsan() {
  require build_tools cmake ninja-build g++ python3 googletest || return 77
  require "compiles ${CXX:-c++} -fsanitize=thread" g++ || return 77
  require "links isa-l/igzip_lib.h isal" libisal-dev || return 77
  # The threads of the scan in parts, of the index build (the parallel
  # helpers, the background pairing, the index writer), of the inflating
  # ahead of the scan and of the progress line, and the program itself in
  # the cases.
  local dir=build-test/tsan
  cmake -S . -B $dir -G Ninja "${checked_build[@]}" "${strict[@]}" \
    -DCORVANE_PROFILE=linux -DCORVANE_TSAN=ON -DCORVANE_INFLATER=isal >/dev/null &&
    cmake --build $dir -j "$jobs" --target parallel_tests bibliography_tests coauthors_tests \
      indexfile_tests corvane &&
    TSAN_OPTIONS=halt_on_error=1 ctest --test-dir $dir --output-on-failure -j "$jobs" \
      -L '^(parallel|bibliography|coauthors|indexfile|cli_cases)$'
}

config_fuzz() {
  require build_tools cmake ninja-build g++ python3 || return 77
  local cxx; cxx=$(clangxx)
  require "fuzzes ${cxx:-clang++}" clang libclang-rt-dev || return 77
  require "links isa-l/igzip_lib.h isal" libisal-dev || return 77
  cxx=$(clangxx)
  local dir=build-test/fuzz
  local targets=(fuzz_tokenizer fuzz_scan_parts fuzz_unescape fuzz_index_reader fuzz_decoders fuzz_gzip)
  CXX=$cxx CC=${cxx/++/} cmake -S . -B $dir -G Ninja "${checked_build[@]}" \
    "${strict[@]}" -DCORVANE_FUZZ=ON -DCORVANE_SANITIZE=ON -DCORVANE_INFLATER=isal >/dev/null &&
    cmake --build $dir -j "$jobs" --target "${targets[@]}" || return 1
  # One target per processor at a time. New inputs go to a scratch corpus
  # beside the build, never into fuzz/corpus; a crash leaves its input in
  # build-test/fuzz/artifacts.
  mkdir -p "$dir/artifacts"
  local target pids=() status=0
  for target in "${targets[@]}"; do
    mkdir -p "$dir/corpus/$target"
    local dict=()
    [[ $target == fuzz_tokenizer || $target == fuzz_scan_parts ]] && dict=(-dict=fuzz/xml.dict)
    echo "fuzzing $target for ${fuzz_seconds} s"
    "$dir/fuzz/$target" -max_total_time="$fuzz_seconds" -max_len=4096 -timeout=10 "${dict[@]}" \
      -artifact_prefix="$dir/artifacts/$target-" -print_final_stats=1 \
      "$dir/corpus/$target" "fuzz/corpus/$target" >"$dir/$target.log" 2>&1 &
    pids+=($!)
    if ((${#pids[@]} >= jobs)); then wait "${pids[0]}" || status=1; pids=("${pids[@]:1}"); fi
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  for target in "${targets[@]}"; do
    if grep -q "^Done" "$dir/$target.log"; then
      echo "$target: $(grep -E '^Done' "$dir/$target.log")"
    else
      echo "$target failed:"
      tail -n 40 "$dir/$target.log"
      status=1
    fi
  done
  return $status
}

config_tables() {
  require "command -v node" nodejs || return 77
  require "command -v npm" npm || return 77
  npm ci --prefix tools --no-audit --no-fund --silent && node tools/gen-tables.mjs --check
}

# --- the run --------------------------------------------------------------------

want=("$@")
((${#want[@]})) || want=("${all[@]}")
for name in "${want[@]}"; do
  declare -F "config_$name" >/dev/null || { echo "unknown configuration: $name (one of: ${all[*]})" >&2; exit 2; }
done

results=()
failed=0
for name in "${want[@]}"; do
  echo "=== $name"
  start=$SECONDS
  ( set -o pipefail; "config_$name" )
  status=$?
  took=$((SECONDS - start))
  case $status in
    0) outcome=passed ;;
    77) outcome=skipped; echo "--- $name skipped: the tools it needs are missing"
        [[ $ci == 1 ]] && { outcome="skipped (a failure in CI)"; failed=1; } ;;
    *) outcome=FAILED; failed=1 ;;
  esac
  line=$(printf '%-9s %-26s %3dm%02ds' "$name" "$outcome" $((took / 60)) $((took % 60)))
  echo "=== $line"
  results+=("$line")
done

echo
echo "=== summary (total ${SECONDS} s)"
printf '%s\n' "${results[@]}"
exit $failed
