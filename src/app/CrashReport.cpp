/*
 * Prints a crash report for a failure: a request to send the log file, the failure's kind and
 * message, a stack trace, then facts about the toolchain, the executable, the loader search path,
 * the operating system, processors and memory. describe turns the exception_ptr into FailureFacts
 * once, and the message lines and printStackTrace all read those facts. Report lines go to
 * standard output through printLine, flushed by std::endl, while the stack trace goes to standard
 * error. printRuntimeInfo picks its facts by prefix; a prefix it does not know prints "null" three
 * times.
 */
#include "app/CrashReport.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <gnu/libc-version.h>
#include <link.h>
#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "app/Varnek.h"
#include "frontends/Failure.h"
#include "frontends/Version.h"

namespace Varnek {

namespace {

const char* const kContactAddress = "varnek@example.org";

void printLine(const std::string& line) { std::cout << line << std::endl; }

// An absent fact prints as the word "null", so every report line keeps all its fields.
std::string orNull(const std::optional<std::string>& text) { return text ? *text : "null"; }

std::string demangle(const char* name) {
  // __cxa_demangle returns a malloc'd buffer, freed here by std::free; on a nonzero status or a
  // null result the mangled name is printed as given.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? readable.get() : name;
}

// What the report says about one failure.
struct FailureFacts {
  std::string kind;
  std::optional<std::string> message;
  // Where the failure was raised, when it recorded that; otherwise empty.
  std::vector<std::string> raisedAt;
};

FailureFacts describe(const std::exception_ptr& failure) {
  FailureFacts facts;
  // Rethrowing is the only way to reach the object inside an exception_ptr; inside catch (...) the
  // runtime still reports its dynamic type, even for types not derived from std::exception, and
  // the bare throw below rethrows the same object into the typed handlers.
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    facts.kind = type ? demangle(type->name()) : "unknown";
    try {
      throw;
    } catch (const Failure& error) {
      facts.message = error.what();
      facts.raisedAt = error.stackTrace();
    } catch (const std::exception& error) {
      // An empty what() counts as no message, so the report shows "null" instead of an empty
      // string.
      if (*error.what() != '\0') facts.message = error.what();
    } catch (...) {
      // A failure of no known kind carries no message.
    }
  }
  return facts;
}

void printStackTrace(const FailureFacts& facts) {
  std::cerr << facts.kind << (facts.message ? ": " + *facts.message : "") << '\n';
  // A copy, so the stack where the failure was caught can take its place when none was recorded.
  std::vector<std::string> frames = facts.raisedAt;
  if (frames.empty()) {
    // The stack where it was raised is gone; the one where it was caught is all there is.
    std::cerr << "\t(raised where no stack was recorded; the stack where it was caught follows)\n";
    void* raw[64];
    // backtrace stores at most 64 frames; frames beyond that are left out of the report.
    frames = describeFrames(raw, backtrace(raw, 64));
  }
  for (const std::string& frame : frames) std::cerr << "\tat " << frame << '\n';
  std::cerr << std::flush;
}

// One fact of a runtime aspect: version, vendor, vendor address.
struct Aspect {
  std::optional<std::string> version;
  std::optional<std::string> vendor;
  std::optional<std::string> url;
};

// The standard library, the language standard, the compiler and the C library stand for the
// runtime, its specification, its implementation and its own specification.
Aspect aspectFacts(const std::string& prefix) {
  // The empty prefix reports the C++ standard library from its macros, which hold the values the
  // code was built with.
  if (prefix.empty()) {
#if defined(__GLIBCXX__)
    return {"libstdc++-" + std::to_string(_GLIBCXX_RELEASE) + "-" + std::to_string(__GLIBCXX__),
            "GNU", "https://gcc.gnu.org/"};
#elif defined(_LIBCPP_VERSION)
    return {"libc++-" + std::to_string(_LIBCPP_VERSION), "LLVM", "https://libcxx.llvm.org/"};
#else
    return {};
#endif
  }
  if (prefix == "vm.specification.") {
    // __cplusplus names the language standard, for example 201703 gives "C++201703".
    return {"C++" + std::to_string(__cplusplus), "ISO", "https://isocpp.org/"};
  }
  if (prefix == "vm.") {
#if defined(__clang__)
    return {"clang-" + std::to_string(__clang_major__) + "." + std::to_string(__clang_minor__) +
                "." + std::to_string(__clang_patchlevel__),
            "LLVM", "https://clang.llvm.org/"};
#elif defined(__GNUC__)
    return {"gcc-" + std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__) + "." +
                std::to_string(__GNUC_PATCHLEVEL__),
            "GNU", "https://gcc.gnu.org/"};
#else
    return {};
#endif
  }
  if (prefix == "specification.") {
    // Unlike the other aspects, the C library version is read at run time.
    return {std::string("glibc-") + gnu_get_libc_version(), "GNU",
            "https://www.gnu.org/software/libc/"};
  }
  return {};
}

std::optional<std::string> executablePath() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0) return std::nullopt;
  // readlink does not add a terminator, so the returned length bounds the string.
  return std::string(path, static_cast<std::size_t>(length));
}

// The ELF class of the running executable's file, as the version of its code format.
std::optional<std::string> executableFormat() {
  std::ifstream file("/proc/self/exe", std::ios::binary);
  char header[5] = {};
  // The first four bytes must be the ELF magic; the fifth byte is the ELF class, 1 for 32-bit and
  // 2 for 64-bit.
  if (!file.read(header, sizeof header) || std::string(header, 4) != "\177ELF") return std::nullopt;
  if (header[4] == 1) return "ELF32";
  if (header[4] == 2) return "ELF64";
  return std::nullopt;
}

// The directories the dynamic loader searches for shared libraries of this process.
std::optional<std::string> librarySearchPath() {
  // With a null name and RTLD_NOLOAD this only takes a reference to the already loaded main
  // program; dlclose below drops it.
  void* self = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
  if (!self) return std::nullopt;
  Dl_serinfo size{};
  std::optional<std::string> path;
  if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
    // Storage of max_align_t is aligned for Dl_serinfo, and the extra element rounds up: with
    // 16-byte elements, a size of 100 gives 7 elements, 112 bytes.
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
      // An empty search list gives an empty string, not "null".
      path = "";
      for (unsigned int i = 0; i < info->dls_cnt; ++i) {
        if (i > 0) *path += ':';
        *path += info->dls_serpath[i].dls_name;
      }
    }
  }
  dlclose(self);
  return path;
}

std::string availableProcessors() {
  cpu_set_t set;
  // The affinity mask counts only the CPUs this process may run on; the online count is the
  // fallback, and "null" if both fail.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::to_string(CPU_COUNT(&set));
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? std::to_string(online) : "null";
}

}  // namespace

void printRuntimeInfo(const std::string& prefix) {
  Aspect aspect = aspectFacts(prefix);
  printLine("C++ " + prefix + " version/vendor/url: " + orNull(aspect.version) + " " +
            orNull(aspect.vendor) + " " + orNull(aspect.url));
}

void printCrashReport(std::exception_ptr failure, const std::string& logFileName) {
  const FailureFacts facts = describe(failure);
  printLine("");
  printLine(std::string(76, '-'));
  printLine("");
  printLine(std::string("An exception occured. Please report the following to ") + kContactAddress);
  printLine("");
  printLine("Please also send the file " + logFileName + " with your problem report.");
  printLine("");
  printLine("Error localized message: " + orNull(facts.message));
  printLine("Error toString: " + facts.kind + (facts.message ? ": " + *facts.message : ""));
  printStackTrace(facts);
  printLine(banner());
  printLine(Version::getBuildDate());
  printLine("");
  printRuntimeInfo("");
  printRuntimeInfo("vm.specification.");
  printRuntimeInfo("vm.");
  printRuntimeInfo("specification.");
  printLine("Class version/path: " + orNull(executableFormat()) + " " + orNull(executablePath()));
  printLine("Library path: " + orNull(librarySearchPath()));
  struct utsname system {};
  if (uname(&system) == 0) {
    printLine(std::string("OS name/arch/version: ") + system.sysname + " " + system.machine + " " +
              system.release);
  } else {
    printLine("OS name/arch/version: null null null");
  }
  printLine("# available processors: " + availableProcessors());
  struct sysinfo memory {};
  if (sysinfo(&memory) == 0) {
    // freeram and totalram are counted in units of mem_unit bytes: 1000 units of 4096 give 4096000
    // bytes.
    unsigned long long unit = memory.mem_unit;
    printLine("Free memory in the VM: " + std::to_string(memory.freeram * unit) +
              ", total memory in the VM: " + std::to_string(memory.totalram * unit));
  } else {
    printLine("Free memory in the VM: null, total memory in the VM: null");
  }
}

}  // namespace Varnek
