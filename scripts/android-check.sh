#!/usr/bin/env bash
# The phone library, cross-built and linked here without an NDK: every source of libmain.so (the CMake target
# `main`) compiled for aarch64-linux-android24 with the project's warnings as errors, and linked with lld as the
# NDK links it, against stubs of exactly what the phone provides (docs/android.md, "The cross-build check").
#
#   1. Debian's source packages of the phone's libraries, and its libc++ 19 packages unpacked, through an apt
#      configuration of this script's own under build/android-check/apt/ (nothing on the machine changes).
#   2. A stand-in sysroot: glibc's arm64 headers with a bionic-like layer, Android's headers, libc++'s headers,
#      and stub libraries: libc/libm/libdl (glibc's arm64 names less bionic's after API 24), liblog, libandroid,
#      EGL 1.4 and GLES 3.0, SDL2's exports, libc++_shared (Debian's libc++ and libc++abi), and a static stand-in
#      of the compiler's runtime (builtins and unwinder).
#   3. Bullet, FreeType, Mbed TLS, curl, SQLite and pugixml from Debian's sources (cmake/android-standin/), once
#      for each set of versions.
#   4. The project with cmake/AndroidCheck.toolchain.cmake, target `main`, and lld's -Wl,--no-undefined: a
#      symbol no stub defines fails the link, and the script names the API level where bionic has it later.
#   5. libmain.so read back: what it needs, every symbol it leaves undefined, each from a stub it links and, for
#      the C library's, among bionic's functions of API 24 (bionic24 below), and the SDL_main it exports.
#   6. The environments as clang builds them: a host build of tests/environments/Digest.cpp with clang 19, the
#      phone's compiler, compared with GCC's (the desktop's) when --digest-against names that build's program.
# JOBS caps the parallel jobs (default: all cores).
#   scripts/android-check.sh [--digest-against GCC_ENVIRONMENT_DIGEST]
set -euo pipefail
cd "$(dirname "$0")/.."
gcc_digest=""
case "${1:-}" in
  "") ;;
  --digest-against) gcc_digest=$(realpath "${2:?--digest-against takes the environment_digest of a GCC build}") ;;
  *) echo "usage: scripts/android-check.sh [--digest-against GCC_ENVIRONMENT_DIGEST]" >&2; exit 2 ;;
esac
root=$PWD
out=$root/build/android-check
export DREV_ANDROID_CHECK_DIR=$out
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
llvm=/usr/lib/llvm-19/bin
# Bumped whenever the sysroot or the libraries' build changes in a way their versions do not show.
standin_format=4

bash scripts/deps.sh
mkdir -p "$out"
log() { echo "android-check: $*"; }
fail() { echo "android-check: $*" >&2; exit 1; }

# ---- Functions bionic offers only after API 24 (bionic's libc.map.txt, the version blocks LIBC_O to LIBC_U),
# the ones a program may call through the C headers. The phone's minimum is 24: none may be called.
declare -A after24=()
while read -r level names; do
  for name in $names; do after24[$name]=$level; done
done <<'EOF'
26 catclose catgets catopen ctermid endgrent endpwent futimes futimesat getdomainname getgrent getpwent
26 getsubopt hasmntopt lutimes mallopt mblen msgctl msgget msgrcv msgsnd nl_langinfo nl_langinfo_l
26 pthread_getname_np quotactl semctl semget semop semtimedop setdomainname setgrent setpwent shmat shmctl
26 shmdt shmget sighold sigignore sigpause sigrelse sigset strtod_l strtof_l strtol_l strtoul_l
26 sync_file_range towctrans towctrans_l wctrans wctrans_l
28 aligned_alloc endhostent endnetent endprotoent fexecve fflush_unlocked fgetc_unlocked fgets_unlocked
28 fputc_unlocked fputs_unlocked fread_unlocked fwrite_unlocked getentropy getlogin_r getnetent getprotoent
28 getrandom glob globfree hcreate hcreate_r hdestroy hdestroy_r hsearch hsearch_r iconv iconv_close
28 iconv_open posix_spawn posix_spawnp posix_spawnattr_destroy posix_spawnattr_getflags
28 posix_spawnattr_getpgroup posix_spawnattr_getschedparam posix_spawnattr_getschedpolicy
28 posix_spawnattr_getsigdefault posix_spawnattr_getsigmask posix_spawnattr_init posix_spawnattr_setflags
28 posix_spawnattr_setpgroup posix_spawnattr_setschedparam posix_spawnattr_setschedpolicy
28 posix_spawnattr_setsigdefault posix_spawnattr_setsigmask posix_spawn_file_actions_addclose
28 posix_spawn_file_actions_adddup2 posix_spawn_file_actions_addopen posix_spawn_file_actions_destroy
28 posix_spawn_file_actions_init pthread_attr_getinheritsched pthread_attr_setinheritsched
28 pthread_mutexattr_getprotocol pthread_mutexattr_setprotocol pthread_setschedprio sethostent setnetent
28 setprotoent strptime_l swab syncfs wcsftime_l wcstod_l wcstof_l wcstol_l wcstoul_l
29 getloadavg pthread_sigqueue reallocarray timespec_get
30 call_once cnd_broadcast cnd_destroy cnd_init cnd_signal cnd_timedwait cnd_wait memfd_create mlock2
30 mtx_destroy mtx_init mtx_lock mtx_timedlock mtx_trylock mtx_unlock pthread_cond_clockwait
30 pthread_mutex_clocklock pthread_rwlock_clockrdlock pthread_rwlock_clockwrlock renameat2 sem_clockwait statx
30 thrd_create thrd_current thrd_detach thrd_equal thrd_exit thrd_join thrd_sleep thrd_yield tss_create
30 tss_delete tss_get tss_set
31 ffsl ffsll pidfd_getfd pidfd_open pidfd_send_signal process_madvise
33 backtrace backtrace_symbols backtrace_symbols_fd preadv2 pwritev2
34 close_range copy_file_range memset_explicit posix_spawn_file_actions_addchdir_np
34 posix_spawn_file_actions_addfchdir_np
EOF

# ---- What libmain.so may take from libc, libm and libdl: functions bionic has at API 24 (by its libc.map.txt
# and libm.map.txt), of those this build calls. A new call the check stops at: look the function up in bionic's
# maps or the NDK's headers, and add it here only if it is there at 24 or earlier.
declare -A bionic24=()
while read -r names; do
  for name in $names; do bionic24[$name]=1; done
done <<'EOF'
__assert2 __cxa_atexit __cxa_finalize __errno __stack_chk_fail __stack_chk_guard _exit _setjmp abort accept access
alarm atoi basename bind calloc clock_gettime close closedir connect environ execve fchmod fchown fclose fcntl
fdopen feof ferror fflush fgets fileno flock fopen fork fprintf fputc fputs fread free freeaddrinfo fseek fstat
fsync ftell ftruncate fwrite getaddrinfo getcwd getenv geteuid gethostname getnameinfo getpeername getpid getpwuid_r
getsockname getsockopt gettimeofday gmtime_r if_nametoindex inet_ntop inet_pton ioctl listen localtime longjmp lseek
lseek64 lstat malloc memchr memcmp memcpy memmove memset mkdir mkdtemp mmap mremap munmap open opendir pipe2 pread printf pwrite
pthread_create pthread_detach pthread_join pthread_mutex_destroy pthread_mutex_init pthread_mutex_lock
pthread_mutex_trylock pthread_mutex_unlock pthread_mutexattr_destroy pthread_mutexattr_init
pthread_mutexattr_settype pthread_self pthread_setspecific putchar puts qsort rand read readdir readlink realloc
recv recvfrom rename rmdir select send sendto setsockopt shutdown sigaction signal sleep snprintf socket socketpair
sprintf sscanf stat stderr stdin stdout strcasecmp strcat strchr strcmp strcpy strcspn strdup strerror strerror_r
strftime strlen strncmp strncpy strpbrk strrchr strspn strstr strtod strtof strtok_r strtol strtoul strtoull syscall
sysconf time tolower unlink utimes vsnprintf waitpid wmemchr write
acosf asinf atan2f cosf exp2f expf fmod fmodf frexpf hypotf log10 pow powf remainderf sin sincosf sinf tanf tanhf
dlclose dlerror dlopen dlsym
EOF
# glibc's headers spell some of bionic's functions their own way (the POSIX versions of GNU ones): the bionic name
# each stands for.
declare -A glibc_spelling=([__xpg_basename]=basename [__xpg_strerror_r]=strerror_r)

# ---- 1. Debian's sources of the phone's libraries.
source scripts/debian-sources.sh
debian_sources_init "$out" --binaries
debian_source libsdl2 bullet sqlite3 pugixml freetype curl mbedtls cpp-httplib

# libc++ 19 for the phone's side: its headers and its exports, unpacked here from Debian's packages rather than
# installed (its runtime package excludes the host's other libc++ versions).
libcxx_debs=(libc++-19-dev libc++abi-19-dev libc++1-19 libc++abi1-19)
libcxx_version=$(apt-get "${apt_opts[@]}" download --print-uris "${libcxx_debs[@]}" | awk '{ print $2 }' | sort |
  tr '\n' ' ')
version[libc++]=$libcxx_version
libcxx=$out/src/libc++-$(echo "$libcxx_version" | sha256sum | cut -c1-12)
if [ ! -e "$libcxx/.unpacked" ]; then
  log "fetching and unpacking $libcxx_version"
  rm -rf "$libcxx" && mkdir -p "$libcxx/debs"
  (cd "$libcxx/debs" && apt-get "${apt_opts[@]}" download -qq "${libcxx_debs[@]}" >download.log 2>&1) ||
    { cat "$libcxx/debs/download.log" >&2; fail "apt-get download of libc++ failed"; }
  for deb in "$libcxx"/debs/*.deb; do dpkg-deb -x "$deb" "$libcxx"; done
  touch "$libcxx/.unpacked"
fi
libcxx_headers=$libcxx/usr/lib/llvm-19/include/c++/v1
[ -e "$libcxx_headers/__config_site" ] || fail "libc++'s headers are not in $libcxx"

debian_sqlite_amalgamation

# The sysroot and the libraries are made again when a version, the toolchain or their build changes.
key=$(
  {
    echo "$standin_format"
    for p in "${!version[@]}"; do echo "$p ${version[$p]}"; done | sort
    clang-19 --version | head -n 1
    cat cmake/AndroidCheck.toolchain.cmake cmake/android-standin/CMakeLists.txt cmake/PhoneCurl.cmake \
      cmake/LibraryManifest.cmake
  } | sha256sum | cut -d' ' -f1
)
if [ "$(cat "$out/key" 2>/dev/null)" != "$key" ]; then
  rm -rf "$out/sysroot" "$out/libraries" "$out/build"
  echo "$key" >"$out/key"
fi

# ---- 2. The stand-in sysroot.
sysroot=$out/sysroot
inc=$sysroot/usr/include
libdir=$sysroot/usr/lib/aarch64-linux-android
apidir=$libdir/24
lists=$sysroot/lists
glibc=/usr/aarch64-linux-gnu

# A stub shared library (as the NDK's are): the names of a list, functions unless marked "name object SIZE".
stub_library() {
  local soname=$1 list=$2 target=$3
  {
    printf -- '--- !ifs-v1\nIfsVersion: 3.0\nSoName: %s\nTarget: aarch64-unknown-linux-android\nSymbols:\n' "$soname"
    sort -u "$list" | awk '$2 == "object" { printf "  - { Name: \"%s\", Type: Object, Size: %d }\n", $1, $3; next }
                           { printf "  - { Name: \"%s\", Type: Func }\n", $1 }'
    echo '...'
  } >"$lists/${soname%.so}.ifs"
  "$llvm/llvm-ifs" --output-elf="$target" "$lists/${soname%.so}.ifs"
}

# A library's exported names as a list: functions, and objects with their sizes.
exports_of() {
  "$llvm/llvm-nm" -D --defined-only --format=posix --radix=d "$@" | awk '
    { name = $1; sub(/@.*/, "", name) }
    $2 ~ /^[TtWwi]$/ { print name; next }
    $2 ~ /^[DdBbRrVv]$/ { printf "%s object %d\n", name, $4 + 0 }'
}

# The C library's stubs: glibc's arm64 names less those bionic has only after API 24, and bionic's own names the
# headers above call. Broad, so that the libraries' configure checks find what an NDK's would; what libmain.so
# may take from them is the narrower list bionic24 (section 5).
libc_lists() {
  local skip=$lists/after24.txt
  printf '%s\n' "${!after24[@]}" | sort >"$skip"
  exports_of "$glibc/lib/libc.so.6" | grep -v '^dl' | grep -vwF -f "$skip" >"$lists/libc.txt"
  printf '%s\n' __errno __assert2 >>"$lists/libc.txt"
  exports_of "$glibc/lib/libm.so.6" | grep -vwF -f "$skip" >"$lists/libm.txt"
  exports_of "$glibc/lib/libc.so.6" | grep '^dl' >"$lists/libdl.txt"
}

if [ ! -e "$sysroot/.done" ]; then
  log "assembling the sysroot"
  rm -rf "$sysroot"
  mkdir -p "$inc" "$apidir" "$lists"

  # Headers: glibc's for arm64 (and the kernel's), libc++'s, Android's, GLES 3 and EGL, JNI, SDL2's, Debian's
  # stb as the desktop uses it, and cpp-httplib's header-only source (Debian's package splits it into a library).
  for entry in "$glibc"/include/*; do ln -s "$entry" "$inc/"; done
  mkdir -p "$inc/c++" "$inc/android"
  ln -s "$libcxx_headers" "$inc/c++/v1"
  for h in /usr/include/android/android/*.h; do ln -s "$h" "$inc/android/"; done
  ln -s /usr/include/android/nativehelper/jni.h "$inc/jni.h"
  for d in GLES2 GLES3 EGL KHR stb; do ln -s "/usr/include/$d" "$inc/$d"; done
  ln -s "${src[cpp-httplib]}/httplib.h" "$inc/httplib.h"
  ln -s "${src[libsdl2]}/include" "$inc/SDL2"

  # The bionic-like layer: glibc's headers made to name what bionic names.
  rm "$inc/features.h" "$inc/errno.h" "$inc/assert.h"
  cat >"$inc/features.h" <<EOF
/* glibc's features.h, and what makes glibc's headers call what bionic has (scripts/android-check.sh). */
#include "$glibc/include/features.h"
/* bionic's headers define no inline bodies over the C library's internals: calls go to the functions. */
#undef __USE_EXTERN_INLINES
#define __NO_CTYPE 1
/* bionic's scanf family goes by its plain names. */
#undef __GLIBC_USE_DEPRECATED_SCANF
#define __GLIBC_USE_DEPRECATED_SCANF 1
/* libc++ takes a glibc for a glibc and calls what only a new glibc has (pthread_cond_clockwait, c8rtomb):
   it is to see bionic. */
#undef __GLIBC_PREREQ
/* On a 64-bit target bionic's off_t has 64 bits already, and _FILE_OFFSET_BITS renames nothing to its *64 names. */
#ifdef __LP64__
#undef __USE_FILE_OFFSET64
#endif
#ifndef __BIONIC__
#define __BIONIC__ 1
#endif
/* bionic's availability marks: a function newer than the target's API level does not compile. */
#ifndef __INTRODUCED_IN
#define __INTRODUCED_IN(api_level) __attribute__((__availability__(android, strict, introduced = api_level)))
#define __INTRODUCED_IN_32(api_level)
#define __INTRODUCED_IN_64(api_level) __INTRODUCED_IN(api_level)
#define __DEPRECATED_IN(api_level, ...) __attribute__((__availability__(android, deprecated = api_level)))
#define __REMOVED_IN(api_level, ...) __attribute__((__availability__(android, obsoleted = api_level)))
#endif
EOF
  cat >"$inc/errno.h" <<EOF
/* glibc's errno.h, with bionic's errno (scripts/android-check.sh). */
#include "$glibc/include/errno.h"
#ifndef DREV_STANDIN_ERRNO
#define DREV_STANDIN_ERRNO
#undef errno
#ifdef __cplusplus
extern "C" int* __errno(void) noexcept __attribute__((__const__));
#else
extern int* __errno(void) __attribute__((__const__));
#endif
#define errno (*__errno())
#endif
EOF
  cat >"$inc/assert.h" <<'EOF'
/* bionic's assert (scripts/android-check.sh): included again, it follows NDEBUG again. */
#undef assert
#ifdef NDEBUG
#define assert(e) ((void)0)
#else
#ifdef __cplusplus
extern "C" [[noreturn]] void __assert2(const char*, int, const char*, const char*) noexcept;
#define assert(e) ((e) ? (void)0 : __assert2(__FILE__, __LINE__, __PRETTY_FUNCTION__, #e))
#else
_Noreturn void __assert2(const char*, int, const char*, const char*);
#define assert(e) ((e) ? (void)0 : __assert2(__FILE__, __LINE__, __func__, #e))
#endif
#endif
#if !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L && !defined(static_assert)
#define static_assert _Static_assert
#endif
EOF
  cat >"$inc/xlocale.h" <<'EOF'
/* bionic's <xlocale.h>, which libc++ includes on Android (scripts/android-check.sh). */
#pragma once
#include <bits/types/locale_t.h>
EOF
  cat >"$inc/android/api-level.h" <<'EOF'
/* bionic's <android/api-level.h> (scripts/android-check.sh): the levels by name. */
#pragma once
#include <sys/cdefs.h>
#ifndef __ANDROID_API__
#define __ANDROID_API__ __ANDROID_MIN_SDK_VERSION__
#endif
#define __ANDROID_API_FUTURE__ 10000
#define __ANDROID_API_G__ 9
#define __ANDROID_API_I__ 14
#define __ANDROID_API_J__ 16
#define __ANDROID_API_J_MR1__ 17
#define __ANDROID_API_J_MR2__ 18
#define __ANDROID_API_K__ 19
#define __ANDROID_API_L__ 21
#define __ANDROID_API_L_MR1__ 22
#define __ANDROID_API_M__ 23
#define __ANDROID_API_N__ 24
#define __ANDROID_API_N_MR1__ 25
#define __ANDROID_API_O__ 26
#define __ANDROID_API_O_MR1__ 27
#define __ANDROID_API_P__ 28
#define __ANDROID_API_Q__ 29
#define __ANDROID_API_R__ 30
#define __ANDROID_API_S__ 31
#define __ANDROID_API_T__ 33
#define __ANDROID_API_U__ 34
#define __ANDROID_API_V__ 35
__BEGIN_DECLS
int android_get_application_target_sdk_version(void) __INTRODUCED_IN(24);
int android_get_device_api_level(void) __INTRODUCED_IN(29);
__END_DECLS
EOF

  # The C runtime's start files: __dso_handle, which C++'s static destructors name, and an entry point for the
  # programs CMake's checks link.
  cat >"$lists/crtbegin.S" <<'EOF'
  .section .data.rel.ro,"aw"
  .globl __dso_handle
  .hidden __dso_handle
  .type __dso_handle, %object
  .size __dso_handle, 8
  .p2align 3
__dso_handle:
  .quad __dso_handle
#ifdef DREV_EXECUTABLE
  .text
  .globl _start
  .type _start, %function
_start:
  brk #0
#endif
EOF
  cc=(clang-19 --target=aarch64-linux-android24)
  "${cc[@]}" -c "$lists/crtbegin.S" -o "$apidir/crtbegin_so.o"
  "${cc[@]}" -DDREV_EXECUTABLE -c "$lists/crtbegin.S" -o "$apidir/crtbegin_dynamic.o"
  echo '' | "${cc[@]}" -x assembler -c - -o "$apidir/crtend_so.o"
  cp "$apidir/crtend_so.o" "$apidir/crtend_android.o"

  # What the NDK links into every library from its compiler runtime (libclang_rt.builtins and libunwind, the
  # driver's -lgcc): the builtins clang calls for AArch64 (128-bit long double and integers, outline atomics,
  # emulated thread-locals below API 29) and the unwinder's interface. A builtin clang starts to call that is
  # missing here shows as an undefined symbol: add it to this list.
  {
    for op in cas swp ldadd ldclr ldeor ldset; do
      for size in 1 2 4 8 16; do
        [ "$op" != cas ] && [ "$size" = 16 ] && continue
        for model in relax acq rel acq_rel; do echo "__aarch64_${op}${size}_${model}"; done
      done
    done
    echo __addtf3 __subtf3 __multf3 __divtf3 __negtf2 __powitf2 __eqtf2 __netf2 __lttf2 __letf2 __gttf2 __getf2 \
      __cmptf2 __unordtf2 __extendsftf2 __extenddftf2 __extendhftf2 __trunctfsf2 __trunctfdf2 __trunctfhf2 \
      __fixtfsi __fixtfdi __fixtfti __fixunstfsi __fixunstfdi __fixunstfti __floatsitf __floatditf __floattitf \
      __floatunsitf __floatunditf __floatuntitf __extendhfsf2 __truncsfhf2 __truncdfhf2 __gnu_h2f_ieee \
      __gnu_f2h_ieee __divti3 __udivti3 __modti3 __umodti3 __udivmodti4 __muloti4 __multi3 __ashlti3 __ashrti3 \
      __lshrti3 __clzti2 __ctzti2 __popcountti2 __fixsfti __fixdfti __fixunssfti __fixunsdfti __floattisf \
      __floattidf __floatuntisf __floatuntidf __clear_cache __emutls_get_address __cpu_indicator_init \
      __aarch64_have_lse_atomics
    echo _Unwind_Backtrace _Unwind_DeleteException _Unwind_FindEnclosingFunction _Unwind_Find_FDE \
      _Unwind_ForcedUnwind _Unwind_GetCFA _Unwind_GetDataRelBase _Unwind_GetGR _Unwind_GetIP _Unwind_GetIPInfo \
      _Unwind_GetLanguageSpecificData _Unwind_GetRegionStart _Unwind_GetTextRelBase _Unwind_RaiseException \
      _Unwind_Resume _Unwind_Resume_or_Rethrow _Unwind_SetGR _Unwind_SetIP __register_frame __deregister_frame
  } | tr ' ' '\n' | sed '/^$/d' | sort -u >"$lists/runtime.txt"
  awk '{ printf "  .globl %s\n  .hidden %s\n  .type %s, %%function\n%s:\n  ret\n", $1, $1, $1, $1 }' \
    "$lists/runtime.txt" |
    sed '1i .text' >"$lists/runtime.S"
  "${cc[@]}" -c "$lists/runtime.S" -o "$lists/runtime.o"
  "$llvm/llvm-ar" rcs "$apidir/libgcc.a" "$lists/runtime.o"

  # The system's libraries of API 24.
  libc_lists
  stub_library libc.so "$lists/libc.txt" "$apidir/libc.so"
  stub_library libm.so "$lists/libm.txt" "$apidir/libm.so"
  stub_library libdl.so "$lists/libdl.txt" "$apidir/libdl.so"
  # liblog: the NDK's calls of API 24 (Debian's header declares newer ones too).
  printf '%s\n' __android_log_write __android_log_print __android_log_vprint __android_log_assert \
    __android_log_buf_write __android_log_buf_print >"$lists/liblog.txt"
  stub_library liblog.so "$lists/liblog.txt" "$apidir/liblog.so"
  # libandroid: every function its headers declare; bionic's availability marks above keep a newer one from
  # compiling.
  grep -ohE '\bA[A-Z][A-Za-z0-9]*_[A-Za-z0-9_]+[[:space:]]*\(' /usr/include/android/android/*.h |
    sed 's/[[:space:](]//g' | sort -u >"$lists/libandroid.txt"
  stub_library libandroid.so "$lists/libandroid.txt" "$apidir/libandroid.so"
  # EGL 1.4 and GLES 3.0: the functions of their headers' sections up to those versions.
  awk '/^#ifndef EGL_VERSION_1_5/ { stop = 1 } !stop && match($0, /EGLAPIENTRY[[:space:]]+egl[A-Za-z0-9]+/) {
         name = substr($0, RSTART, RLENGTH); sub(/EGLAPIENTRY[[:space:]]+/, "", name); print name }' \
    /usr/include/EGL/egl.h >"$lists/libEGL.txt"
  stub_library libEGL.so "$lists/libEGL.txt" "$apidir/libEGL.so"
  for gles in GLES2/gl2 GLES3/gl3; do
    grep -ohE 'GL_APIENTRY[[:space:]]+gl[A-Za-z0-9]+' "/usr/include/$gles.h" | awk '{ print $2 }' \
      >"$lists/lib${gles%%/*}.txt"
  done
  mv "$lists/libGLES2.txt" "$lists/libGLESv2.txt"
  mv "$lists/libGLES3.txt" "$lists/libGLESv3.txt"
  stub_library libGLESv2.so "$lists/libGLESv2.txt" "$apidir/libGLESv2.so"
  stub_library libGLESv3.so "$lists/libGLESv3.txt" "$apidir/libGLESv3.so"
  # SDL2: what its dynamic API table exports on Android.
  printf '#define SDL_DYNAPI_PROC(rc, fn, params, args, ret) DREV_SDL_EXPORT fn\n#include "SDL_dynapi_procs.h"\n' |
    "${cc[@]}" -E -P -I "${src[libsdl2]}/src/dynapi" -x c - | awk '$1 == "DREV_SDL_EXPORT" { print $2 }' \
      >"$lists/libSDL2.txt"
  stub_library libSDL2.so "$lists/libSDL2.txt" "$apidir/libSDL2.so"
  # libc++_shared, the STL the Gradle build packs (-DANDROID_STL=c++_shared): Debian's libc++ and libc++abi 19,
  # whose names are those of an LP64 target. The driver's -lc++ reaches it as the NDK's does.
  exports_of "$libcxx"/usr/lib/llvm-19/lib/libc++.so.1.0 "$libcxx"/usr/lib/llvm-19/lib/libc++abi.so.1.0 \
    >"$lists/libc++_shared.txt"
  stub_library libc++_shared.so "$lists/libc++_shared.txt" "$libdir/libc++_shared.so"
  echo 'INPUT(-lc++_shared)' >"$libdir/libc++.so"
  touch "$sysroot/.done"
fi

# ---- 3. The phone's libraries from Debian's sources, once for each set of versions.
libraries=$out/libraries
toolchain=$root/cmake/AndroidCheck.toolchain.cmake
if [ ! -e "$libraries/.done" ]; then
  log "building Bullet, FreeType, Mbed TLS, curl, SQLite and pugixml for aarch64-linux-android24"
  rm -rf "$libraries"
  cmake -S cmake/android-standin -B "$libraries" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DDREV_SRC_BULLET="${src[bullet]}" -DDREV_SRC_FREETYPE="${src[freetype]}" \
    -DDREV_SRC_MBEDTLS="${src[mbedtls]}" -DDREV_SRC_CURL="${src[curl]}" -DDREV_SRC_PUGIXML="${src[pugixml]}" \
    -DDREV_SRC_SQLITE="$sqlite" >"$out/libraries-configure.log" 2>&1 || {
    tail -n 40 "$out/libraries-configure.log" >&2
    fail "configuring the libraries failed ($out/libraries-configure.log)"
  }
  cmake --build "$libraries" -j "$jobs" >"$out/libraries-build.log" 2>&1 || {
    grep -E 'error|undefined' "$out/libraries-build.log" | head -n 40 >&2
    fail "building the libraries failed ($out/libraries-build.log)"
  }
  touch "$libraries/.done"
fi

# ---- 4. The phone library: every source of `main`, warnings as errors, linked with --no-undefined.
build=$out/build
log "building libmain.so for aarch64-linux-android24"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DDREV_WERROR=ON \
  -DDREV_TESTS=OFF >"$out/configure.log" 2>&1 ||
  { tail -n 40 "$out/configure.log" >&2; fail "configuring the project failed ($out/configure.log)"; }
if ! cmake --build "$build" -j "$jobs" --target main -- -k 0 >"$out/build.log" 2>&1; then
  grep -E 'error:|undefined symbol|FAILED' "$out/build.log" | head -n 60 >&2
  # Each symbol the link found nowhere, with the API level where bionic has it if it does later.
  grep -E 'undefined symbol: ' "$out/build.log" | sed 's/.*undefined symbol: //' | sort -u | while read -r name; do
    if [ -n "${after24[$name]:-}" ]; then
      echo "android-check: $name: bionic has it from API ${after24[$name]}; the phone's minimum is 24" >&2
    else
      echo "android-check: $name: no library of the phone defines it" >&2
    fi
  done || true
  fail "the phone library did not build ($out/build.log)"
fi
main=$build/app/libmain.so
[ -e "$main" ] || fail "no $main"

# ---- 5. What libmain.so needs, and where each of its undefined symbols comes from.
needed=$("$llvm/llvm-readelf" -d "$main" | awk '/NEEDED/ { gsub(/[\[\]]/, "", $NF); print $NF }')
declare -A provider=()
for lib in $needed; do
  case $lib in
    libc.so | libm.so | libdl.so | liblog.so | libandroid.so | libEGL.so | libGLESv2.so | libGLESv3.so | libSDL2.so)
      path=$apidir/$lib ;;
    libc++_shared.so) path=$libdir/$lib ;;
    *) fail "libmain.so needs $lib, which the phone does not have" ;;
  esac
  for name in $("$llvm/llvm-nm" -D --defined-only "$path" | awk '{ print $NF }'); do provider[$name]=$lib; done
done
problems=0
: >"$out/undefined.txt"
while read -r name; do
  if [ -n "${after24[$name]:-}" ]; then
    echo "android-check: libmain.so calls $name, which bionic has from API ${after24[$name]}" >&2
    problems=$((problems + 1))
  elif [ -z "${provider[$name]:-}" ]; then
    echo "android-check: libmain.so leaves $name undefined, and no library it needs defines it" >&2
    problems=$((problems + 1))
  elif [[ ${provider[$name]} =~ ^lib(c|m|dl)\.so$ ]] && [ -z "${bionic24[${glibc_spelling[$name]:-$name}]:-}" ]; then
    echo "android-check: libmain.so calls ${glibc_spelling[$name]:-$name}, which is not among bionic's functions of" \
      "API 24 that this script lists (bionic24)" >&2
    problems=$((problems + 1))
  else
    printf '%s\t%s\n' "${provider[$name]}" "$name" >>"$out/undefined.txt"
  fi
done < <("$llvm/llvm-nm" -D --undefined-only "$main" | awk '{ print $NF }' | sort -u)
[ "$problems" -eq 0 ] || fail "$problems symbols of libmain.so the phone does not provide"
# SDLActivity looks SDL_main up in libmain.so by name.
"$llvm/llvm-nm" -D --defined-only "$main" | awk '$NF == "SDL_main" { found = 1 } END { exit !found }' ||
  fail "libmain.so exports no SDL_main, which SDLActivity calls"
# Phones with 16 KB pages (Android 15) load only libraries whose every loaded segment is aligned to them.
aligns=$("$llvm/llvm-readelf" -lW "$main" | awk '$1 == "LOAD" { print $NF }')
[ -n "$aligns" ] || fail "libmain.so has no loaded segment"
for align in $aligns; do
  [ $((align)) -ge 16384 ] || fail "libmain.so has a loaded segment aligned to $align, less than 16 KB pages"
done
log "libmain.so links: $(wc -l <"$out/undefined.txt") symbols from $(echo $needed | tr ' ' ','); by library:"
cut -f1 "$out/undefined.txt" | sort | uniq -c | sed 's/^/  /'
log "the list: $out/undefined.txt"

# ---- 6. The environments as the phone's compiler builds them, on this machine.
host=$out/host-clang
log "building the environment digest with clang 19"
# Warnings are not errors here (the phone's build above has them as errors): clang 19 flags GCC 12's libstdc++,
# which this build uses, for calling its own deprecated get_temporary_buffer.
cmake -S . -B "$host" -G Ninja -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_BUILD_TYPE=Release \
  -DDREV_WERROR=OFF >"$out/host-configure.log" 2>&1 || {
  tail -n 40 "$out/host-configure.log" >&2
  fail "configuring the clang build failed ($out/host-configure.log)"
}
cmake --build "$host" -j "$jobs" --target environment_digest >"$out/host-build.log" 2>&1 || {
  grep -E 'error:|FAILED' "$out/host-build.log" | head -n 40 >&2
  fail "the clang build failed ($out/host-build.log)"
}
if [ -n "$gcc_digest" ]; then
  log "the environments of GCC's build and of clang's"
  bash tests/environments/compare.sh "$gcc_digest" "$host/tests/environment_digest"
fi
