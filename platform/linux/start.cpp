// The start of a Linux program with nothing of a C library linked. The
// kernel enters the CPU's entry, _start of its cpu.hpp, which sets up
// what that CPU's calls expect and calls start_program; this runs main
// and ends the process with main's status. There is nothing to set up
// before main, nor to flush after it: the programs' data is constant, and
// their one write has gone out by then.
#include <asm/unistd.h>

#include "cpu.hpp"

// main itself, by its symbol: C++ lets no program call main by its name.
int program_main() asm("main");

extern "C" [[noreturn, gnu::used]] void start_program() {
  platform::cpu::call(__NR_exit_group, program_main(), 0, 0);
  __builtin_unreachable();
}

asm(".pushsection .text\n"
    ".globl _start\n" PLATFORM_CPU_ENTRY ".popsection\n");
